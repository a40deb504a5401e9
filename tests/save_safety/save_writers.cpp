/*
 * Gives the save-safety tests a table of named writers, each running one of the program's file
 * writers on a generated input in two versions, a and b, that differ in content and mostly in
 * size. Each entry pairs a name, the file the writer produces relative to the folder it is given,
 * and a function taking that folder, the version flag and a Ui to report to. FindSaveWriter looks
 * an entry up by name. Scenes are built from the startup defaults with the objects folder set to
 * the given folder, so writers that take no explicit path still write under it. The merge writer
 * first writes its four input passes once, through a temporary name and a rename, so both versions
 * merge the same inputs.
 */
#include "save_writers.h"

#include "animation/terragen_script.h"
#include "boulders/generate_boulder.h"
#include "compositing/merge_files.h"
#include "core/paths.h"
#include "core/scene_defaults.h"
#include "core/settings_store.h"
#include "image/targa_file.h"
#include "library/library_file.h"
#include "scenefile/scene_file.h"
#include "terrain/heightfield_export.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace arbolith::testing {

namespace {

// Defaults are applied first and the objects folder is set after them, so that whatever the
// defaults put there is overridden by the folder.
SceneState SceneIn(const std::string& folder) {
    SceneState scene;
    ApplyStartupDefaults(scene, folder);
    scene.ObjectsFolder = folder;
    return scene;
}

bool SaveScene(const std::string& folder, bool versionB, Ui& ui) {
    SceneState scene = SceneIn(folder);
    // Version a holds 2000 objects and version b 3000, each named after its version, so the two
    // files differ in both length and text.
    scene.Objects.resize(versionB ? 3000 : 2000);
    for (std::size_t i = 0; i < scene.Objects.size(); ++i) {
        scene.Objects[i].Name = (versionB ? "b object " : "a object ") + std::to_string(i);
        scene.Objects[i].Density = static_cast<float>(i);
    }
    return WriteSceneFile(scene, JoinPath(folder, "scene.sce"), ui, "Sunday, December 13, 2026");
}

bool ExportLibrary(const std::string& folder, bool versionB, Ui& ui) {
    // 4000 entries for a and 6000 for b, each with two components.
    std::vector<LibraryObject> library(versionB ? 6000 : 4000);
    for (std::size_t i = 0; i < library.size(); ++i) {
        library[i].Name = (versionB ? "b " : "a ") + std::to_string(i);
        library[i].Components.resize(2);
    }
    return ExportPOVLibrary(library, JoinPath(folder, "library.olf"), kWholeLibrary, false, ui);
}

bool ExportHeightfield(const std::string& folder, bool versionB, Ui& ui) {
    SceneState scene = SceneIn(folder);
    // The table lists this writer's file as Terrains/Heightfield.tga, and ExportTarga is given no
    // path, so the subfolder must exist before the export.
    std::filesystem::create_directories(std::filesystem::path(folder) / "Terrains");
    scene.RawHeights.Width = scene.RawHeights.Height = 257;
    // 257 × 257 = 66049 heights, all -300 in version a and all 900 in version b.
    scene.RawHeights.Values.assign(257 * 257, static_cast<std::int16_t>(versionB ? 900 : -300));
    return ExportTarga(scene, ui);
}

bool WriteRock(const std::string& folder, bool versionB, Ui& ui) {
    SceneState scene = SceneIn(folder);
    BoulderParams params;
    // The table expects rock_kill.inc from this name.
    params.Name = "kill";
    params.Dents = versionB ? 15000 : 10000;
    // A nonzero result from GenerateBoulder counts as success.
    return GenerateBoulder(scene, params, ui) != 0;
}

bool ExportScript(const std::string& folder, bool versionB, Ui& ui) {
    SceneState scene = SceneIn(folder);
    // Only the camera's X differs between versions: 10 in a, 1234.5 in b.
    scene.Camera.X = versionB ? 1234.5f : 10;
    return ExportTerragenScript(scene, JoinPath(folder, "camera.tgs"), ui);
}

// One pass of the merge, written once: both versions merge the same passes.
bool WritePass(const std::string& path, int width, int height,
               const std::function<PixelBGR(int, int)>& pixel) {
    // A pass that already exists is kept as it is, so every later run, of either version, merges
    // exactly the same pass.
    if (std::filesystem::exists(path)) return true;
    // The pass is built under a temporary name and renamed only when complete, so a process killed
    // midway never leaves a partial file under the final name that the check above would then
    // accept.
    const std::string part = path + ".writing";
    {
        std::ofstream out(part, std::ios::binary);
        if (!PutFileImageSize(out, width, height, kTargaTopLeft)) return false;
        std::vector<PixelBGR> row(static_cast<std::size_t>(width));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) row[static_cast<std::size_t>(x)] = pixel(x, y);
            // A failure returns with the temporary file left behind; the next call opens it again
            // for writing, which truncates it and starts over.
            if (!WritePixelRow(out, row.data(), width)) return false;
        }
        if (!out.flush()) return false;
    }
    std::filesystem::rename(part, path);
    return true;
}

// Left half objects, right half terrain, shadow over the lower third; the versions differ in
// the shadow's lightness, so the two final images differ wherever there is shadow.
bool MergePasses(const std::string& folder, bool versionB, Ui& ui) {
    constexpr int kWidth = 1200, kHeight = 800;
    SceneState scene = SceneIn(folder);
    scene.POVFile = "kill";
    scene.ShadowColour = Rgb(20, 30, 40);
    scene.HazeColour = Rgb(200, 200, 200);
    scene.ShadowLightness = versionB ? 70 : 20;
    std::filesystem::create_directories(std::filesystem::path(folder) / "Scenes");
    const auto pass = [&](const char* tag) { return PassFileName(scene, tag, -1); };
    const bool passes =
        WritePass(
            pass("-R0"), kWidth, kHeight,
            [](int x, int y) {
                // The casts wrap at 256: x = 300 gives 44 and y = 700 gives 188.
                return PixelBGR{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 100};
            }) &&
        WritePass(pass("-R1"), kWidth, kHeight,
                  [](int x, int y) {
                      return PixelBGR{static_cast<std::uint8_t>(x * 3),
                                      static_cast<std::uint8_t>(y * 5), 7};
                  }) &&
        WritePass(pass("-R2"), kWidth, kHeight,
                  [](int x, int) {
                      return x < kWidth / 2 ? PixelBGR{0, 0, 255} : PixelBGR{0, 255, 0};
                  }) &&
        WritePass(pass("-R3"), kWidth, kHeight, [](int, int y) {
            // With kHeight 800, the rows below y = 533 are black, the shadow; all others are
            // white.
            return y > kHeight * 2 / 3 ? PixelBGR{0, 0, 0} : PixelBGR{255, 255, 255};
        });
    if (!passes) return false;
    MergeState merge;
    return MergeFiles(-1, -1, merge, scene, MergeOptions{}, nullptr, ui);
}

// Names here are what FindSaveWriter matches; files are where the child reads back the result.
constexpr SaveWriter kWriters[] = {
    {"scene_save", "scene.sce", SaveScene},
    {"library_export", "library.olf", ExportLibrary},
    {"heightfield_export", "Terrains/Heightfield.tga", ExportHeightfield},
    {"rock_include", "rock_kill.inc", WriteRock},
    {"terragen_export", "camera.tgs", ExportScript},
    {"merge", "Scenes/kill-Final.tga", MergePasses},
};

} // namespace

// Linear search returning the first entry whose name matches, or nullptr for an unknown name.
const SaveWriter* FindSaveWriter(const std::string& name) {
    for (const SaveWriter& writer : kWriters)
        if (name == writer.name) return &writer;
    return nullptr;
}

} // namespace arbolith::testing
