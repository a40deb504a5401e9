// A scene from someone else followed past its reading: its objects placed on a small terrain,
// its five passes written as scripts and its first camera path's first frame queued, all from
// whatever values the file holds.

#include "animation/render_frames.h"
#include "core/settings_store.h"
#include "core/working_folders.h"
#include "fresh_scene.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "placement/place_objects.h"
#include "render/scene_script.h"
#include "scenefile/scene_file.h"
#include "scratch_files.h"
#include "scripted_ui.h"

#include <cmath>

namespace arbolith::fuzz {

namespace {

std::tm FixedTime() {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mday = 1;
    return t;
}

// A few copies reach every branch of the placement; the user's limit allows millions.
constexpr std::int64_t kMostCopies = 2000;

// A gentle hill, so that slopes and altitudes differ from point to point.
TerrainGrid GentleHill() {
    TerrainGrid hill;
    for (int x = 0; x < TerrainGrid::kSize; ++x)
        for (int y = 0; y < TerrainGrid::kSize; ++y)
            hill.at(x, y) = static_cast<float>(20 * std::sin(x / 40.0) * std::cos(y / 30.0));
    return hill;
}

} // namespace

int FuzzSceneScripts(const std::uint8_t* data, std::size_t size) {
    static const bool folders = [] {
        CreateWorkingFolders(ScratchFolder());
        return true;
    }();
    (void)folders;
    SceneState& scene = FreshScene();
    testing::ScriptedUi ui;
    if (!ReadSceneText(scene.Saved(), AsText(data, size), "scene.sce", ui)) return 0;
    scene.WorldFileName = ScratchFolder() + "/Scenes/fuzz.sce";
    scene.POVFile = "Arbolith";
    static const TerrainGrid hill = GentleHill();
    scene.Terrain = hill;

    PlaceObjects(scene, ui, nullptr, kMostCopies);
    RenderOptions options;
    for (int pass = CodeOf(RenderType::POVRayOnly); pass <= CodeOf(RenderType::FalseShadowsMask);
         ++pass) {
        scene.CurrentRenderType = KindOfCode<RenderType>(static_cast<std::int16_t>(pass));
        if (!WriteSceneScript(scene, {}, options, ui, FixedTime).Done()) break;
    }
    if (!scene.FlightPaths.empty()) {
        FrameRenderRequest request;
        request.CameraPath = scene.FlightPaths.front().Name;
        request.Selected = std::vector<bool>(FrameLines(scene, 1).size(), false);
        if (!request.Selected.empty()) {
            request.Selected.front() = true;
            MemorySettingsStore settings;
            settings.Set("Options", "POV-Path", "/usr/bin/povray");
            settings.Set("Options", "MostPlacedCopies", std::to_string(kMostCopies));
            RenderSelectedFrames(scene, request, options, settings, ui, nullptr, FixedTime);
        }
    }
    return 0;
}

} // namespace arbolith::fuzz
