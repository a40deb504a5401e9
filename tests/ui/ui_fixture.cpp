#include "ui_fixture.h"

namespace arbolith::testing {

QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    // Kept for the whole run: widgets of finished tests may still be deleted late.
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

} // namespace arbolith::testing
