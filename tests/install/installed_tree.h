#pragma once
// One `cmake --install` of this build with prefix /usr into a temporary DESTDIR, shared by the
// tests of the installed files.

#include <string>
#include <vector>

namespace arbolith::testing {

struct InstalledTree {
    std::string destdir; // the DESTDIR
    std::string usr;     // destdir + "/usr", the installed prefix
    std::string error;   // why installing failed, "" when it worked
};

const InstalledTree& Installed();

// The files every installation holds, relative to the prefix.
const std::vector<std::string>& ExpectedInstalledFiles();

} // namespace arbolith::testing
