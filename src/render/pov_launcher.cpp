/*
 * Finds POV-Ray and builds and starts its command. StartPOVRay checks that the executable and the
 * INI exist and refuses an INI name that cannot go on POV-Ray's command line. MakePovRayCommand
 * then wraps POV-Ray's arguments in a prlimit command with the configured limits, running either
 * POV-Ray directly or bubblewrap with a sandbox view. The launcher starts the command in the
 * Scenes folder.
 */
#include "render/pov_launcher.h"

#include "core/error_report.h"
#include "core/output_text.h"
#include "core/paths.h"
#include "render/pov_file_names.h"
#include "render/pov_ini.h"
#include "render/render_limits.h"
#include "render/sandbox_files.h"

#include <cerrno>
#include <utility>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace arbolith {

// Searches PATH entries in order, split on ':', and returns the first candidate that is a regular,
// executable file. Empty entries such as the middle of "/bin::/usr/bin" are skipped, and an unset
// PATH gives "".
std::string FindProgramOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string_view rest = path;
    while (true) {
        const std::size_t colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        if (!folder.empty()) {
            const std::string candidate = JoinPath(folder, name);
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec) &&
                ::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        // The last entry has no colon after it and is checked before the search stops.
        if (colon == std::string_view::npos) return {};
        rest.remove_prefix(colon + 1);
    }
}

std::string FindPovRayOnPath() { return FindProgramOnPath("povray"); }

std::string PovRayPath(const SettingsStore& settings) {
    if (std::optional<std::string> saved = SavedPovRayPath(settings)) return *saved;
    return FindPovRayOnPath();
}

// Returns the path unchanged when it exists and "" otherwise, so callers use an empty result as
// "not found".
std::string ShortPathName(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return {};
    return path;
}

std::vector<std::string> PovRayArguments(const std::string& iniPath) {
    return {PovCommandWord(iniPath)};
}

bool MakePovRayCommand(const std::string& povray, const std::string& iniPath,
                       const std::vector<std::string>& extraArguments, bool waits, bool display,
                       const SceneState& scene, const SettingsStore& settings,
                       PovRayCommand& command, SandboxCheck& check) {
    // POV-Ray starts in the Scenes folder and is given the INI's plain ASCII name from there;
    // the sandbox binds the INI by its real path.
    std::vector<std::string> arguments = PovRayArguments(PovFileName(scene.ProgramFolder, iniPath));
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    std::string prlimit = FindProgramOnPath("prlimit");
    // When prlimit is not on PATH, this fixed location is used.
    if (prlimit.empty()) prlimit = "/usr/bin/prlimit";
    const RenderLimits limits = RenderLimitsOf(settings);
    // The first word of LimitedCommand's result becomes the program and the rest become its
    // arguments.
    const auto limited = [&](const std::string& program, const std::vector<std::string>& words) {
        std::vector<std::string> all = LimitedCommand(limits, prlimit, program, words);
        command.program = all.front();
        command.arguments.assign(all.begin() + 1, all.end());
    };
    if (!SandboxEnabled(settings)) {
        limited(povray, arguments);
        return true;
    }
    check = CheckSandbox();
    // On a sandbox that is not ready, check is left for the caller to explain, and no command is
    // built.
    if (!check.Ready) return false;
    const SandboxView view = RenderSandboxView(scene, SandboxRun{povray, iniPath, waits, display});
    // An output that cannot be made shows as bubblewrap's own error when the render starts.
    (void)CreateSandboxOutputs(view);
    limited(check.Bubblewrap, BubblewrapArguments(view, povray, arguments));
    return true;
}

bool StartPOVRay(const std::string& iniPath, const SceneState& scene, const SettingsStore& settings,
                 ProcessLauncher& launcher, Ui& ui) {
    const std::string program = ShortPathName(PovRayPath(settings));
    if (program.empty()) {
        ui.Message(
            "Cannot find location of POV-Ray EXE file. Use Tools/Options to set correct path",
            MessageIcon::Exclamation);
        return false;
    }
    const std::string argument = ShortPathName(iniPath);
    if (argument.empty()) {
        ShowErrorReport(ui, ErrorReport{"File not found: " + iniPath, ENOENT, "StartPOVRay", ""});
        return false;
    }
    // The name checked is the relative form that MakePovRayCommand actually passes to POV-Ray.
    if (const auto refused = IniValueRefusal(PovFileName(scene.ProgramFolder, argument))) {
        ShowErrorReport(ui, ErrorReport{RefusalMessage("The INI path", "POV-Ray's command line",
                                                       *refused, argument),
                                        kErrorUnsafePath, "StartPOVRay", ""});
        return false;
    }
    PovRayCommand command;
    SandboxCheck check;
    // The sandbox run is told it waits when the launcher either waits for exit or can cancel the
    // process.
    const bool endsWithLauncher = launcher.WaitsForExit() || launcher.CanCancel();
    if (!MakePovRayCommand(program, argument, {}, endsWithLauncher, launcher.ShowsDisplay(), scene,
                           settings, command, check)) {
        ui.Message(SandboxRefusal(check, "in Tools/Options"), MessageIcon::Exclamation);
        return false;
    }
    if (const RunOutcome started = launcher.Start(command.program, command.arguments,
                                                  JoinPath(scene.ProgramFolder, "Scenes"));
        !started.Done()) {
        ShowErrorReport(ui, ErrorReport{started.Error ? started.Error->description : "", ENOEXEC,
                                        "StartPOVRay", ""});
        return false;
    }
    return true;
}

RunOutcome StartFailure(std::string description) {
    return RunOutcome::Failure(ErrorReport{std::move(description), ENOEXEC, "Start", ""});
}

} // namespace arbolith
