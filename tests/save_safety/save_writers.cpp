#include "save_writers.h"

#include "animation/terragen_script.h"
#include "boulders/generate_boulder.h"
#include "core/paths.h"
#include "core/scene_defaults.h"
#include "core/settings_store.h"
#include "library/library_file.h"
#include "scenefile/scene_file.h"
#include "terrain/heightfield_export.h"

#include <filesystem>

namespace arbolith::testing {

namespace {

SceneState SceneIn(const std::string& folder) {
    SceneState scene;
    ApplyStartupDefaults(scene, folder);
    scene.ObjectsFolder = folder;
    return scene;
}

bool SaveScene(const std::string& folder, bool versionB, Ui& ui) {
    SceneState scene = SceneIn(folder);
    scene.Objects.resize(versionB ? 3000 : 2000);
    for (std::size_t i = 0; i < scene.Objects.size(); ++i) {
        scene.Objects[i].Name = (versionB ? "b object " : "a object ") + std::to_string(i);
        scene.Objects[i].Density = static_cast<float>(i);
    }
    return WriteSceneFile(scene, JoinPath(folder, "scene.sce"), ui, "Sunday, December 13, 2026");
}

bool ExportLibrary(const std::string& folder, bool versionB, Ui& ui) {
    std::vector<LibraryObject> library(versionB ? 6000 : 4000);
    for (std::size_t i = 0; i < library.size(); ++i) {
        library[i].Name = (versionB ? "b " : "a ") + std::to_string(i);
        library[i].Components.resize(2);
    }
    return ExportPOVLibrary(library, JoinPath(folder, "library.olf"), kWholeLibrary, false, ui);
}

bool ExportHeightfield(const std::string& folder, bool versionB, Ui& ui) {
    SceneState scene = SceneIn(folder);
    std::filesystem::create_directories(std::filesystem::path(folder) / "Terrains");
    scene.RawHeights.Width = scene.RawHeights.Height = 257;
    scene.RawHeights.Values.assign(257 * 257, static_cast<std::int16_t>(versionB ? 900 : -300));
    return ExportTarga(scene, ui);
}

bool WriteRock(const std::string& folder, bool versionB, Ui& ui) {
    SceneState scene = SceneIn(folder);
    BoulderParams params;
    params.Name = "kill";
    params.Dents = versionB ? 15000 : 10000;
    return GenerateBoulder(scene, params, ui) != 0;
}

bool ExportScript(const std::string& folder, bool versionB, Ui& ui) {
    SceneState scene = SceneIn(folder);
    scene.Camera.X = versionB ? 1234.5f : 10;
    return ExportTerragenScript(scene, JoinPath(folder, "camera.tgs"), ui);
}

constexpr SaveWriter kWriters[] = {
    {"scene_save", "scene.sce", SaveScene},
    {"library_export", "library.olf", ExportLibrary},
    {"heightfield_export", "Terrains/Heightfield.tga", ExportHeightfield},
    {"rock_include", "rock_kill.inc", WriteRock},
    {"terragen_export", "camera.tgs", ExportScript},
};

} // namespace

const SaveWriter* FindSaveWriter(const std::string& name) {
    for (const SaveWriter& writer : kWriters)
        if (name == writer.name) return &writer;
    return nullptr;
}

} // namespace arbolith::testing
