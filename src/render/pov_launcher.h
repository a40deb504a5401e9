#pragma once
// Starting POV-Ray: the process-launcher port, the "POV-Path" option and the start itself.
// POV-Ray runs as its own process in the Scenes folder; the program never waits for it.

#include "core/scene_state.h"
#include "core/settings_store.h"
#include "core/ui.h"

#include <string>
#include <vector>

namespace arbolith {

class ProcessLauncher {
  public:
    virtual ~ProcessLauncher() = default;
    // Starts program with the arguments (no shell) in workingFolder and returns at once. On
    // failure returns false with a description in error.
    virtual bool Start(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workingFolder, std::string& error) = 0;
};

// The first executable "povray" on PATH, or "" when there is none.
std::string FindPovRayOnPath();

// The "POV-Path" option; when it has never been saved, the povray found on PATH.
std::string PovRayPath(const SettingsStore& settings);

// The path unchanged when it exists, else "" (this platform has no short path names).
std::string ShortPathName(const std::string& path);

// The argument list for one render of an INI file. POV-Ray splits its arguments again at
// blanks, so a path with a blank is passed wrapped in double quotes.
std::vector<std::string> PovRayArguments(const std::string& iniPath);

// Starts POV-Ray on the INI file with the Scenes folder as working folder. Shows the warning
// about a missing POV-Ray or the error report ("Module: StartPOVRay") and returns false.
bool StartPOVRay(const std::string& iniPath, const SceneState& scene,
                 const SettingsStore& settings, ProcessLauncher& launcher, Ui& ui);

} // namespace arbolith
