/*
 * Prepares and loads the scene that scene commands share. Start comes first: it seeds the program
 * folder, creates the working folders, applies the start-up defaults and imports the library.
 * LoadScene then reads the scene file, imports its terrain and reloads the surface map into
 * imageMap. Problems are reported either on err or through the console ui.
 */
#include "cli/cli_session.h"

#include "animation/flight_paths.h"
#include "camera/lens_model.h"
#include "core/paths.h"
#include "core/scene_defaults.h"
#include "core/working_folders.h"
#include "library/library_file.h"
#include "library/new_library_files.h"
#include "placement/image_map_file.h"
#include "platform/module_picture_loader.h"
#include "scenefile/scene_file.h"
#include "terrain/terrain_import.h"

#include <cstdlib>
#include <ostream>

namespace arbolith::cli {

bool CliSession::Start(const std::string& homeOption) {
    const std::string home = ResolveProgramFolder(homeOption);
    // Without starter content the program still works, with an empty library.
    if (const RunOutcome seeded = SeedProgramFolder(home, StarterContentFolder()); !seeded.Done())
        err << seeded.Error->description << "\n";
    // Any folder that cannot be created ends Start, but only the first one is named.
    const auto failed = CreateWorkingFolders(home);
    if (!failed.empty()) {
        err << "Cannot create the folder " << failed.front() << "\n";
        return false;
    }
    ApplyStartupDefaults(scene, home);
    ImportPOVLibrary(scene.Library, JoinPath(home, "library.olf"), ui);
    ImportNewLibraryFiles(scene, ui);
    // Any error reported through the console ui, including one from the two library imports, makes
    // Start return false.
    return ui.ErrorCount() == 0;
}

bool CliSession::LoadSceneFile(const std::string& path) {
    if (!OpenSceneFile(scene, path, ui, store)) return false;
    // Derived as the desktop's Camera window derives it: the objects' size on screen needs it.
    scene.ImageDiagonal = ImageDiagonal(scene.ImageWidth, scene.ImageHeight);
    return true;
}

bool CliSession::LoadScene(const std::string& path) {
    if (!LoadSceneFile(path)) return false;
    bool terrainOk = true;
    // A scene with no terrain file skips the import and counts as loaded.
    if (!scene.TerrainFile.empty()) {
        const auto result = ImportTerrain(scene, ui);
        if (result.Missing) {
            // A render of a flat terrain is rarely what was meant; said, and refused unless
            // asked for.
            std::string text = MissingTerrainMessage(scene);
            // Carriage returns in the message are turned into newlines for the console.
            for (char& c : text) {
                if (c == '\r') c = '\n';
            }
            err << text << "\n";
            // Either the session's allowFlat or the command's own --allow-flat lets the load go on
            // with the flat terrain.
            if (!allowFlat && !args.Has("--allow-flat")) {
                err << "Give --allow-flat to go on with the flat terrain.\n";
                terrainOk = false;
            }
        } else {
            terrainOk = result.Done();
        }
    }
    // The surface map is reloaded even when the terrain failed, so imageMap does not keep the
    // previous scene's picture.
    LoadSurfaceMap();
    return terrainOk;
}

std::int32_t CliSession::CameraPath() {
    const std::string name = args.Value("--camera-path").value_or("");
    const std::int32_t path = FindFlightPath(scene, name);
    // A result of 0 from FindFlightPath means no such path. Without --camera-path the lookup
    // searches for the empty name.
    if (path == 0) {
        err << "No flight path named \"" << name << "\" in this scene.\n";
        return 0;
    }
    if (const std::string problem = FlightPathLengthProblem(scene, path); !problem.empty()) {
        err << problem << "\n";
        return 0;
    }
    return path;
}

void CliSession::LoadSurfaceMap() {
    ModulePictureLoader loader;
    ImageMapPicture picture;
    // Any result other than Loaded clears imageMap, and ImageMap() then returns null.
    if (arbolith::LoadSurfaceMap(scene, loader, ui, picture) == SurfaceMapLoad::Loaded) {
        imageMap = std::move(picture);
    } else {
        imageMap.reset();
    }
}

} // namespace arbolith::cli
