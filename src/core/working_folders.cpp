#include "core/working_folders.h"

#include "core/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace arbolith {

const std::vector<std::string>& WorkingFolderNames() {
    static const std::vector<std::string> names = {"Scenes",  "Libraries", "Materials", "Objects",
                                                   "Terrains", "Queue",    "Textures"};
    return names;
}

std::string ResolveProgramFolder(const std::string& explicitFolder) {
    if (!explicitFolder.empty()) return explicitFolder;
    if (const char* home = std::getenv("ARBOLITH_HOME"); home && *home) return home;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        return JoinPath(data, "Arbolith");
    }
    const char* user = std::getenv("HOME");
    return JoinPath(JoinPath(user && *user ? user : ".", ".local/share"), "Arbolith");
}

std::vector<std::string> CreateWorkingFolders(const std::string& programFolder) {
    std::vector<std::string> failed;
    std::error_code ec;
    fs::create_directories(programFolder, ec);
    for (const auto& name : WorkingFolderNames()) {
        const fs::path folder = fs::path(programFolder) / name;
        if (fs::exists(folder, ec)) continue;
        if (!fs::create_directory(folder, ec)) failed.push_back(folder.string());
    }
    return failed;
}

std::string StarterContentFolder() {
    if (const char* data = std::getenv("ARBOLITH_DATA"); data && *data) return data;
    return ARBOLITH_DATA_DIR;
}

bool SeedProgramFolder(const std::string& programFolder, const std::string& starterFolder,
                       std::string& error) {
    std::error_code ec;
    if (fs::exists(fs::path(programFolder) / "library.olf", ec)) return true;
    if (starterFolder.empty() || !fs::is_directory(starterFolder, ec)) {
        error = "Starter content not found: " + starterFolder;
        return false;
    }
    fs::create_directories(programFolder, ec);
    fs::copy(starterFolder, programFolder,
             fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
    if (ec) {
        error = ec.message() + ": " + starterFolder;
        return false;
    }
    return true;
}

} // namespace arbolith
