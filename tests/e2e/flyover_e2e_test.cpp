// The bundled animation example: two frames of its camera flight queued by Render Selected
// Frame(s) and rendered by the real POV-Ray show the valley from different places.

#include "animation/render_frames.h"
#include "core/paths.h"
#include "core/scene_defaults.h"
#include "core/settings_store.h"
#include "core/working_folders.h"
#include "e2e_support.h"
#include "library/library_file.h"
#include "render/pov_ini.h"
#include "render/pov_text.h"
#include "scenefile/scene_file.h"
#include "scripted_ui.h"
#include "terrain/terrain_import.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace arbolith {
namespace {

using testing::Image;

// Height (POV-Ray's y) of every boat copy in a frame script: the sum of its translations. The
// path through the lake is level, so no rotation between them tips a translation upwards.
std::vector<double> BoatHeights(const std::string& script) {
    std::vector<double> heights;
    std::istringstream lines(script);
    std::string line;
    bool inBoat = false;
    while (std::getline(lines, line)) {
        if (line.rfind("object { obj_sailboat", 0) == 0) {
            inBoat = true;
            heights.push_back(0);
        } else if (inBoat && line.rfind("}", 0) == 0) {
            inBoat = false;
        } else if (inBoat && line.rfind("translate <", 0) == 0) {
            double x = 0, y = 0;
            char comma = 0;
            std::istringstream vector(line.substr(11));
            vector >> x >> comma >> y;
            heights.back() += y;
        }
    }
    return heights;
}

TEST(FlyOverScene, FramesRenderedAlongTheCameraFlightDiffer) {
    testing::TempFolder folder;
    const std::string home = testing::E2eFolder(folder);
    CreateWorkingFolders(home);
    ASSERT_TRUE(SeedProgramFolder(home, ARBOLITH_DATA_DIR).Done());
    SceneState scene;
    testing::ScriptedUi ui;
    MemorySettingsStore settings;
    ApplyStartupDefaults(scene, home);
    ASSERT_TRUE(OpenSceneFile(scene, JoinPath(home, "Scenes/FlyOver.sce"), ui, settings));
    ASSERT_TRUE(ImportPOVLibrary(scene.Library, JoinPath(home, "library.olf"), ui));
    scene.TerrainFile = JoinPath(home, scene.TerrainFile);
    ASSERT_TRUE(ImportTerrain(scene, ui).Loaded());
    // Only the flying boat is kept, and the image is tiny, so that the renders are quick.
    std::erase_if(scene.Objects,
                  [](const SceneObject& set) { return set.Shape != ObjectShape::FlightPath; });
    ASSERT_EQ(scene.ObjectCount(), 1);
    scene.ImageWidth = 80;
    scene.ImageHeight = 60;
    scene.CurrentRenderType = RenderType::POVRayOnly;
    settings.Set("Options", "POV-Path", "");

    FrameRenderRequest request;
    request.CameraPath = "Camera Flight";
    request.FPSField = "15";
    request.Selected.assign(30, false);
    request.Selected[0] = request.Selected[29] = true;
    const FrameRenderResult result =
        RenderSelectedFrames(scene, request, RenderOptions{}, settings, ui);
    ASSERT_EQ(result.Status, RunStatus::Done) << ::testing::PrintToString(ui.Messages());
    ASSERT_EQ(result.Queued, (std::vector<std::int32_t>{1, 30}));

    const std::string scenes = JoinPath(home, "Scenes");
    // The boat sails on the water, not on the ground height below its set's corner.
    const std::vector<double> boats =
        BoatHeights(testing::ReadFileBytes(JoinPath(scenes, PassName(scene, 1) + ".pov")));
    ASSERT_FALSE(boats.empty());
    for (double height : boats) EXPECT_NEAR(height, scene.Waterlevel, 1e-4);

    Image frames[2];
    for (int i = 0; i < 2; ++i) {
        const int frame = i == 0 ? 1 : 30;
        const auto run = testing::RunPovRay(IniFilePath(scene, true, frame), scenes);
        ASSERT_EQ(run.exitCode, 0) << frame << "\n" << run.output;
        ASSERT_TRUE(frames[i].Load(JoinPath(scenes, PassName(scene, frame) + ".tga"))) << frame;
        ASSERT_EQ(frames[i].width, 80);
    }
    // The camera moved 65 units north and 12 up: most of the ground below the horizon changed.
    int changed = 0;
    const int rows = frames[0].height;
    for (int y = rows / 2; y < rows; ++y) {
        for (int x = 0; x < frames[0].width; ++x) {
            const std::uint8_t* a = frames[0].At(x, y);
            const std::uint8_t* b = frames[1].At(x, y);
            int d = 0;
            for (int c = 0; c < 3; ++c) d += std::abs(int(a[c]) - int(b[c]));
            changed += d > 30 ? 1 : 0;
        }
    }
    EXPECT_GT(double(changed) / (frames[0].width * (rows - rows / 2)), 0.3);
    const std::uint8_t* sky = frames[1].At(40, 0);
    EXPECT_GT(sky[2], sky[0]) << "the sky stays at the top";
}

} // namespace
} // namespace arbolith
