#include "sandbox_skip.h"

#include "render/sandbox_probe.h"

#include <fstream>

namespace arbolith::testing {

namespace {

// The kernel's switches for user namespaces; either at 0 turns them off for ordinary users.
bool UserNamespacesOff() {
    for (const char* path :
         {"/proc/sys/user/max_user_namespaces", "/proc/sys/kernel/unprivileged_userns_clone"}) {
        std::ifstream file(path);
        long value = 1;
        if (file >> value && value == 0) return true;
    }
    return false;
}

} // namespace

std::string MissingSandboxFeature() {
    // The same check the program makes before every render.
    const SandboxCheck check = CheckSandbox();
    if (check.Ready) return "";
    if (check.Bubblewrap.empty()) {
        return "skipped: renders need POV-Ray's sandbox, and bubblewrap (bwrap, package "
               "bubblewrap) is not installed";
    }
    return std::string("skipped: renders need POV-Ray's sandbox, and bubblewrap cannot start one "
                       "here: ") +
           (UserNamespacesOff() ? "user namespaces are turned off"
                                : "user namespaces are not available") +
           " (" + check.Reason + ")";
}

} // namespace arbolith::testing
