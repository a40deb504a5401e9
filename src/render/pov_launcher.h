#pragma once
// Starting POV-Ray: the process-launcher port, the "POV-Path" and sandbox options and the start
// itself. POV-Ray runs as its own process in the Scenes folder, inside a bubblewrap sandbox
// unless the user turned that off.

#include "core/options.h"
#include "core/run_outcome.h"
#include "core/scene_state.h"
#include "core/settings_store.h"
#include "core/ui.h"
#include "render/sandbox_probe.h"

#include <string>
#include <vector>

namespace arbolith {

class ProcessLauncher {
  public:
    virtual ~ProcessLauncher() = default;
    // Starts program with the arguments (no shell) in workingFolder and returns at once. A
    // failed start says why (StartFailure).
    virtual RunOutcome Start(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& workingFolder) = 0;
    // True when Start waits for the process to end; POV-Ray then ends with the program.
    virtual bool WaitsForExit() const { return false; }
    // True when POV-Ray may open its render window (the command line renders without one).
    virtual bool ShowsDisplay() const { return true; }
    // True when the launcher may end a render it started; a sandboxed POV-Ray then ends with
    // its bubblewrap process.
    virtual bool CanCancel() const { return false; }
};

// A start that failed, in the launcher's words.
RunOutcome StartFailure(std::string description);

// The first executable of that name on PATH, or "" when there is none.
std::string FindProgramOnPath(const std::string& name);
std::string FindPovRayOnPath();

// The "POV-Path" option; when it has never been saved, the povray found on PATH.
std::string PovRayPath(const SettingsStore& settings);

// The path unchanged when it exists, else "" (this platform has no short path names).
std::string ShortPathName(const std::string& path);

// The argument list for one render of an INI file. POV-Ray splits its arguments again at
// blanks and reads "#", ";" and quotes in them, so such a path is passed in double quotes.
std::vector<std::string> PovRayArguments(const std::string& iniPath);

struct PovRayCommand {
    std::string program;
    std::vector<std::string> arguments;
};

// The command that runs povray on the INI file (extraArguments after it) under the render limits,
// wrapped in the sandbox when the option is on (its outputs are made beforehand). Returns false when the option is on and bubblewrap cannot make the
// sandbox; check says why (SandboxRefusal words it).
bool MakePovRayCommand(const std::string& povray, const std::string& iniPath,
                       const std::vector<std::string>& extraArguments, bool waits, bool display,
                       const SceneState& scene, const SettingsStore& settings,
                       PovRayCommand& command, SandboxCheck& check);

// Starts POV-Ray on the INI file with the Scenes folder as working folder. Shows the warning
// about a missing POV-Ray, the sandbox refusal or the error report ("Module: StartPOVRay") and
// returns false.
bool StartPOVRay(const std::string& iniPath, const SceneState& scene, const SettingsStore& settings,
                 ProcessLauncher& launcher, Ui& ui);

} // namespace arbolith
