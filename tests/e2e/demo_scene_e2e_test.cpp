// The starter demo scene through both render commands, every pass rendered by the real POV-Ray.

#include "core/paths.h"
#include "core/scene_defaults.h"
#include "core/settings_store.h"
#include "core/working_folders.h"
#include "e2e_support.h"
#include "library/library_file.h"
#include "render/pov_ini.h"
#include "render/pov_text.h"
#include "render/render_commands.h"
#include "scenefile/scene_file.h"
#include "scripted_ui.h"
#include "terrain/terrain_import.h"

#include <cmath>
#include <gtest/gtest.h>

namespace arbolith {
namespace {

using testing::Image;
using testing::NoLauncher;
using testing::ScriptedUi;
using testing::TempFolder;

// Returns the share of pixels, over the full width of rows y0 up to but not including y1, for
// which test holds; for example, 480 hits in 3 rows of a 200-pixel image give 0.8.
double Share(const Image& image, int y0, int y1, bool (*test)(const std::uint8_t*)) {
    int hits = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < image.width; ++x) hits += test(image.At(x, y)) ? 1 : 0;
    }
    return double(hits) / (image.width * (y1 - y0));
}

class DemoScene : public ::testing::Test {
  protected:
    void SetUp() override {
        home = testing::E2eFolder(folder);
        CreateWorkingFolders(home);
        // Seeds the program folder from the data directory, so the demo scene, the library and the
        // terrain exist under home before they are opened.
        ASSERT_TRUE(SeedProgramFolder(home, ARBOLITH_DATA_DIR).Done());
        ApplyStartupDefaults(scene, home);
        MemorySettingsStore store;
        ASSERT_TRUE(OpenSceneFile(scene, JoinPath(home, "Scenes/Demo.sce"), ui, store));
        ASSERT_TRUE(ImportPOVLibrary(scene.Library, JoinPath(home, "library.olf"), ui));
        // The terrain file name from the scene is joined to home before import.
        scene.TerrainFile = JoinPath(home, scene.TerrainFile);
        ASSERT_TRUE(ImportTerrain(scene, ui).Loaded());
        // A tiny image of the same shape keeps the renders quick.
        scene.ImageHeight = 200 * scene.ImageHeight / scene.ImageWidth;
        scene.ImageWidth = 200;
        // The diagonal is recomputed from the new size, for example 250 for 200 by 150.
        scene.ImageDiagonal = ImageDiagonalOf(scene);
        // An empty POV-Ray path means no executable is configured, so the commands write their
        // files and tell the user, and the test runs POV-Ray itself.
        settings.Set("Options", "POV-Path", "");
    }
    static float ImageDiagonalOf(const SceneState& s) {
        return std::sqrt(s.ImageWidth * s.ImageWidth + s.ImageHeight * s.ImageHeight);
    }
    // Runs POV-Ray from the Scenes folder and loads the TGA named after the pass. Failures are
    // reported without stopping the test, so an empty image may be returned.
    Image Render(const std::string& ini, const std::string& pass) {
        const std::string scenes = JoinPath(home, "Scenes");
        const auto run = testing::RunPovRay(ini, scenes);
        EXPECT_EQ(run.exitCode, 0) << pass << "\n" << run.output;
        Image image;
        EXPECT_TRUE(image.Load(JoinPath(scenes, pass + ".tga"))) << pass;
        return image;
    }

    TempFolder folder;
    std::string home;
    SceneState scene;
    MemorySettingsStore settings;
    RenderOptions options;
    ScriptedUi ui;
};

TEST_F(DemoScene, FullScriptRendersALandscapeUnderTheSky) {
    NoLauncher launcher;
    scene.CurrentRenderType = RenderType::POVRayOnly;
    ASSERT_EQ(CreateScript(scene, options, settings, launcher, ui).Status, RunStatus::Done);
    // No POV-Ray configured: script and INI are there, and the user is told.
    EXPECT_EQ(ui.Messages().back(),
              "Cannot find location of POV-Ray EXE file. Use Tools/Options to set correct path");
    const Image image = Render(IniFilePath(scene, false, -1), "Arbolith");
    ASSERT_EQ(image.width, 200);
    const auto skyish = [](const std::uint8_t* p) { return p[2] > 150 && p[2] > p[0] + 40; };
    // The top three rows must be mostly sky, blue clearly above red, and the bottom ten rows at
    // least half ground.
    EXPECT_GT(Share(image, 0, 3, skyish), 0.8);
    const auto ground = [](const std::uint8_t* p) { return p[2] < 150; };
    EXPECT_GT(Share(image, image.height - 10, image.height, ground), 0.5);
}

TEST_F(DemoScene, QueuedPassesRenderAsMasks) {
    ASSERT_EQ(SendAllToQueue(scene, options, settings, ui).Status, RunStatus::Done);
    EXPECT_EQ(ui.Messages().back(),
              "POV-Ray INI files created in Queue folder:\r\r" + home + "/Queue/");
    EXPECT_EQ(scene.CurrentRenderType, RenderType::FalseShadowsMask);
    Image passes[5];
    // The render type is set from the pass number 1 to 4, so each array index matches its pass.
    for (int pass = 1; pass <= 4; ++pass) {
        scene.CurrentRenderType = static_cast<RenderType>(pass);
        passes[pass] = Render(IniFilePath(scene, true, -1), PassName(scene, -1));
        ASSERT_EQ(passes[pass].width, 200) << pass;
    }
    const auto red = [](const std::uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; };
    const auto green = [](const std::uint8_t* p) { return p[1] > 150 && p[0] < 80 && p[2] < 80; };
    const auto dark = [](const std::uint8_t* p) { return p[0] < 200; };
    const auto white = [](const std::uint8_t* p) { return p[0] > 240 && p[1] > 240 && p[2] > 240; };
    const int h = passes[2].height;
    // In pass 2, background shows green, objects and the lake red, and terrain green in the lower
    // half.
    EXPECT_GT(Share(passes[2], 0, 3, green), 0.9);     // background
    EXPECT_GT(Share(passes[2], 0, h, red), 0.01);      // objects and the lake
    EXPECT_GT(Share(passes[2], h / 2, h, green), 0.2); // terrain
    EXPECT_GT(Share(passes[3], 0, 3, white), 0.9);
    EXPECT_GT(Share(passes[4], 0, 3, white), 0.9);
    EXPECT_GT(Share(passes[3], 0, h, dark), Share(passes[4], 0, h, dark))
        << "objects and their shadows darken the shadows mask";
    // Near the top centre of pass 1 the pixel must have more blue than red.
    const auto* sky = passes[1].At(100, 1);
    EXPECT_GT(sky[2], sky[0]);
}

} // namespace
} // namespace arbolith
