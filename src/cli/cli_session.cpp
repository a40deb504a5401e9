#include "cli/cli_session.h"

#include "core/paths.h"
#include "core/scene_defaults.h"
#include "core/working_folders.h"
#include "library/library_file.h"
#include "library/new_library_files.h"
#include "scenefile/scene_file.h"
#include "terrain/terrain_import.h"

#include <cstdlib>
#include <ostream>

namespace arbolith::cli {

std::string StarterContentFolder() {
    if (const char* data = std::getenv("ARBOLITH_DATA"); data && *data) return data;
    return ARBOLITH_DATA_DIR;
}

bool CliSession::Start(const std::string& homeOption) {
    const std::string home = ResolveProgramFolder(homeOption);
    std::string error;
    // Without starter content the program still works, with an empty library.
    if (!SeedProgramFolder(home, StarterContentFolder(), error)) err << error << "\n";
    const auto failed = CreateWorkingFolders(home);
    if (!failed.empty()) {
        err << "Cannot create the folder " << failed.front() << "\n";
        return false;
    }
    ApplyStartupDefaults(scene, home);
    ImportPOVLibrary(scene.Library, JoinPath(home, "library.olf"), ui);
    ImportNewLibraryFiles(scene, ui);
    return ui.ErrorCount() == 0;
}

bool CliSession::LoadScene(const std::string& path) {
    SceneFileHooks hooks;
    bool terrainOk = true;
    hooks.loadTerrain = [&] {
        const auto result = ImportTerrain(scene, ui);
        terrainOk = result == TerrainImportResult::Loaded || result == TerrainImportResult::Flat;
    };
    if (!ReadSceneFile(scene, path, ui, store, hooks)) return false;
    return terrainOk;
}

} // namespace arbolith::cli
