#include "render/pov_launcher.h"

#include "core/error_report.h"
#include "core/paths.h"
#include "render/pov_ini.h"

#include <cerrno>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace arbolith {

std::string FindPovRayOnPath() {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string_view rest = path;
    while (true) {
        const std::size_t colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        if (!folder.empty()) {
            const std::string candidate = JoinPath(folder, "povray");
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec) &&
                ::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        if (colon == std::string_view::npos) return {};
        rest.remove_prefix(colon + 1);
    }
}

std::string PovRayPath(const SettingsStore& settings) {
    // A marker default tells "never saved" apart from a saved empty path.
    static const std::string kUnset = std::string("\x01unset");
    const std::string saved = settings.Get("Options", "POV-Path", kUnset);
    if (saved == kUnset) return FindPovRayOnPath();
    return saved;
}

std::string ShortPathName(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return {};
    return path;
}

std::vector<std::string> PovRayArguments(const std::string& iniPath) {
    if (iniPath.find(' ') != std::string::npos) return {"\"" + iniPath + "\""};
    return {iniPath};
}

bool StartPOVRay(const std::string& iniPath, const SceneState& scene,
                 const SettingsStore& settings, ProcessLauncher& launcher, Ui& ui) {
    const std::string program = ShortPathName(PovRayPath(settings));
    if (program.empty()) {
        ui.Message("Cannot find location of POV-Ray EXE file. Use Tools/Options to set correct path",
                   MessageIcon::Exclamation);
        return false;
    }
    const std::string argument = ShortPathName(iniPath);
    if (argument.empty()) {
        ShowErrorReport(ui, ErrorReport{"File not found: " + iniPath, ENOENT, "StartPOVRay", ""});
        return false;
    }
    if (!IsIniSafePath(argument)) {
        ShowErrorReport(ui, ErrorReport{"POV-Ray cannot be given this INI path (it holds a quote, "
                                        "a semicolon, a line break or a character outside plain "
                                        "ASCII): " + argument,
                                        kErrorUnsafePath, "StartPOVRay", ""});
        return false;
    }
    std::string error;
    if (!launcher.Start(program, PovRayArguments(argument), JoinPath(scene.ProgramFolder, "Scenes"),
                        error)) {
        ShowErrorReport(ui, ErrorReport{error, ENOEXEC, "StartPOVRay", ""});
        return false;
    }
    return true;
}

} // namespace arbolith
