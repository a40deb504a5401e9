#pragma once
// The desktop program from its command line to the main window.

#include <string>
#include <vector>

namespace arbolith {

struct StartOptions {
    std::string home;             // --home DIR
    std::string scene;            // a scene file to open once the program is up
    std::string screenshotFolder; // --screenshots DIR: save every window as PNG and quit
    bool help = false;
    std::string error; // a word the command line did not understand
};

StartOptions ParseStartOptions(const std::vector<std::string>& words);

// Folder of the starter content a new program folder is seeded from: $ARBOLITH_DATA, else the
// folder this build was configured with.
int RunDesktop(int argc, char** argv);

} // namespace arbolith
