#include "ui_fixture.h"

namespace arbolith::testing {

GuardedApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    // Kept for the whole run: widgets of finished tests may still be deleted late.
    static auto* application = new GuardedApplication(argc, argv);
    return *application;
}

} // namespace arbolith::testing

// Under the leak checker: the font and desktop-bus libraries Qt loads keep caches for the whole
// process on purpose; those are not the program's leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
