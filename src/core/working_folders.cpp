/*
 * Finds the program folder, creates the working folders inside it, locates the starter content and
 * copies it into a program folder that is still empty. The lookups try environment variables
 * first, then the running executable's place, then the folder the build was configured with. A
 * library.olf file serves as the mark in both directions: in the program folder it means the
 * folder is already seeded, and in a candidate folder it means that folder holds starter content.
 * The filesystem calls take an error_code rather than throwing.
 */
#include "core/working_folders.h"

#include "core/paths.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace arbolith {

const std::vector<std::string>& WorkingFolderNames() {
    // Names are relative to the program folder; creation follows this order.
    static const std::vector<std::string> names = {"Scenes",   "Libraries", "Materials", "Objects",
                                                   "Terrains", "Queue",     "Textures"};
    return names;
}

std::string ResolveProgramFolder(const std::string& explicitFolder) {
    if (!explicitFolder.empty()) return explicitFolder;
    // At each step an empty variable counts as unset.
    if (const char* home = std::getenv("ARBOLITH_HOME"); home && *home) return home;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        return JoinPath(data, "Arbolith");
    }
    const char* user = std::getenv("HOME");
    // Without HOME the path is relative to the current directory: "./.local/share/Arbolith".
    return JoinPath(JoinPath(user && *user ? user : ".", ".local/share"), "Arbolith");
}

std::vector<std::string> CreateWorkingFolders(const std::string& programFolder) {
    std::vector<std::string> failed;
    std::error_code ec;
    // A failure here is not reported by itself; it shows up as the working folders that then
    // cannot be created.
    fs::create_directories(programFolder, ec);
    for (const auto& name : WorkingFolderNames()) {
        const fs::path folder = fs::path(programFolder) / name;
        // Anything of that name counts as existing, even a plain file, so it is neither replaced
        // nor reported.
        if (fs::exists(folder, ec)) continue;
        if (!fs::create_directory(folder, ec)) failed.push_back(folder.string());
    }
    return failed;
}

std::string InstalledStarterFolder(const std::string& executablePath) {
    if (executablePath.empty()) return "";
    const fs::path folder =
        (fs::path(executablePath).parent_path() / ARBOLITH_INSTALLED_DATA_DIR).lexically_normal();
    std::error_code ec;
    // library.olf marks starter content, so an unrelated share/arbolith is never taken for it.
    if (!fs::is_regular_file(folder / "library.olf", ec)) return "";
    return folder.string();
}

std::string StarterContentFolder() {
    if (const char* data = std::getenv("ARBOLITH_DATA"); data && *data) return data;
    // An installed program may have been installed anywhere (a prefix, a DESTDIR, a moved
    // folder): its starter content is found from where it runs, never from the build tree.
    std::error_code ec;
    // /proc/self/exe exists only on Linux; when it cannot be read, the configured build folder is
    // used.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        if (std::string installed = InstalledStarterFolder(self.string()); !installed.empty()) {
            return installed;
        }
    }
    return ARBOLITH_DATA_DIR;
}

RunOutcome SeedProgramFolder(const std::string& programFolder, const std::string& starterFolder) {
    std::error_code ec;
    // When library.olf is present nothing is copied, even if other starter files are missing.
    if (fs::exists(fs::path(programFolder) / "library.olf", ec)) return {};
    if (starterFolder.empty() || !fs::is_directory(starterFolder, ec)) {
        return RunOutcome::Failure(ErrorReport{"Starter content not found: " + starterFolder,
                                               ENOENT, "SeedProgramFolder", starterFolder});
    }
    fs::create_directories(programFolder, ec);
    // skip_existing keeps files the user already has; recursive also copies the subfolders.
    fs::copy(starterFolder, programFolder,
             fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
    if (ec) {
        return RunOutcome::Failure(ErrorReport{ec.message() + ": " + starterFolder, ec.value(),
                                               "SeedProgramFolder", starterFolder});
    }
    return {};
}

} // namespace arbolith
