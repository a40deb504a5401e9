// Renders the scripts with the real POV-Ray and looks at the images.

#include "core/paths.h"
#include "core/settings_store.h"
#include "e2e_support.h"
#include "render/pov_ini.h"
#include "render/pov_text.h"
#include "render/scene_script.h"
#include "scripted_ui.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace arbolith {
namespace {

using testing::Image;
using testing::RunPovRay;
using testing::ScriptedUi;
using testing::TempFolder;

// Keeps POV-Ray's run result apart from the image, so tests can assert on the exit code and on the
// load separately.
struct Rendered {
    testing::RunResult run;
    Image image;
    bool loaded = false;
};

// Sets the pass on the scene, and it stays set for later calls. It then writes the script and INI
// with a fresh UI and empty in-memory settings, and runs POV-Ray from the Scenes folder. Last, it
// loads the image that PassName names. A failed script reports the UI's first message.
Rendered RenderPass(SceneState& scene, RenderType pass, const RenderOptions& options) {
    ScriptedUi ui;
    MemorySettingsStore settings;
    scene.CurrentRenderType = pass;
    Rendered result;
    EXPECT_EQ(WriteSceneScript(scene, FrameInputs{}, options, ui).Status, RunStatus::Done)
        << (ui.Messages().empty() ? "" : ui.Messages().front());
    EXPECT_TRUE(CreatePOVIniFile(scene, false, -1, false, options, settings, ui));
    const std::string scenes = JoinPath(scene.ProgramFolder, "Scenes");
    result.run = RunPovRay(IniFilePath(scene, false, -1), scenes);
    result.loaded = result.image.Load(JoinPath(scenes, PassName(scene, -1) + ".tga"));
    return result;
}

// Share of pixels in a region whose colour passes the test.
template <typename Test>
double Share(const Image& image, int x0, int y0, int x1, int y1, Test test) {
    // Counts over the half-open region x0 to x1, y0 to y1. An empty region gives 0 instead of
    // dividing by zero.
    int hits = 0, total = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const auto* p = image.At(x, y);
            hits += test(p[0], p[1], p[2]) ? 1 : 0;
            ++total;
        }
    }
    return total ? double(hits) / total : 0;
}

// Loose thresholds so shaded mask colours still count, while a mix of red and green fails both
// tests.
bool IsRed(int r, int g, int b) { return r > 200 && g < 60 && b < 60; }
bool IsGreen(int r, int g, int b) { return g > 150 && r < 80 && b < 80; }

class HillPasses : public ::testing::Test {
  protected:
    // Each test gets a new hill scene with trees in its own temporary folder, so passes rendered
    // in one test never leak into another.
    void SetUp() override {
        testing::MakeHillScene(scene, testing::E2eFolder(folder));
        testing::AddTreeInstances(scene, 85, 75, 64, 3);
    }
    TempFolder folder;
    SceneState scene;
    RenderOptions options;
};

TEST_F(HillPasses, FullSceneShowsSkyAboveTerrain) {
    const Rendered r = RenderPass(scene, RenderType::POVRayOnly, options);
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(r.image.width, 160);
    EXPECT_EQ(r.image.height, 120);
    // Sky colour (80, 160, 255) at the top, something darker and greener below.
    const auto* top = r.image.At(80, 2);
    EXPECT_GT(top[2], top[0]) << "top pixel " << int(top[0]) << "," << int(top[1]) << ","
                              << int(top[2]);
    EXPECT_GT(top[2], 150);
    // Less than half of the bottom 20 rows may be bright blue, so the lower image shows terrain
    // and not sky.
    EXPECT_LT(Share(r.image, 0, 100, 160, 120, [](int, int, int b) { return b > 200; }), 0.5);
}

TEST_F(HillPasses, ObjectsMaskIsGreenWithRedObjectsAndWater) {
    const Rendered r = RenderPass(scene, RenderType::ObjectsMask, options);
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    ASSERT_TRUE(r.loaded);
    // The top 5 rows must be over 90 percent green, and red must cover over 2 percent of the whole
    // image.
    EXPECT_GT(Share(r.image, 0, 0, 160, 5, IsGreen), 0.9);  // background
    EXPECT_GT(Share(r.image, 0, 0, 160, 120, IsRed), 0.02); // trees and lake
    const double other = Share(r.image, 0, 0, 160, 120, [](int red, int g, int b) {
        return !IsRed(red, g, b) && !IsGreen(red, g, b);
    });
    EXPECT_LT(other, 0.1) << "the mask holds colours other than red and green";
}

TEST_F(HillPasses, ShadowMasksAreWhiteAndOnlyTheShadowsPassHasObjectShadows) {
    scene.SunAltitude = 20;
    scene.SunHead = 40; // behind the trees: long shadows towards the camera
    const Rendered shadows = RenderPass(scene, RenderType::ShadowsMask, options);
    ASSERT_EQ(shadows.run.exitCode, 0) << shadows.run.output;
    ASSERT_TRUE(shadows.loaded);
    const Rendered falseShadows = RenderPass(scene, RenderType::FalseShadowsMask, options);
    ASSERT_EQ(falseShadows.run.exitCode, 0) << falseShadows.run.output;
    ASSERT_TRUE(falseShadows.loaded);
    const auto white = [](int r, int g, int b) { return r > 240 && g > 240 && b > 240; };
    EXPECT_GT(Share(shadows.image, 0, 0, 160, 5, white), 0.95);
    const auto dark = [](int r, int, int) { return r < 200; };
    // In these white masks, a red channel below 200 marks a shadow. The pass with object shadows
    // must be darker by more than half a percentage point of all pixels.
    const double darkWith = Share(shadows.image, 0, 0, 160, 120, dark);
    const double darkWithout = Share(falseShadows.image, 0, 0, 160, 120, dark);
    EXPECT_GT(darkWith, darkWithout + 0.005) << "objects should add darker shadow";
}

TEST_F(HillPasses, WholeScenePassRendersOnSkyBackground) {
    const Rendered r = RenderPass(scene, RenderType::WholeScene, options);
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    ASSERT_TRUE(r.loaded);
    const auto* top = r.image.At(5, 1);
    // The top-left sky pixel must be within 3 of (80, 160, 255) in each channel.
    EXPECT_NEAR(top[0], 80, 3);
    EXPECT_NEAR(top[1], 160, 3);
    EXPECT_NEAR(top[2], 255, 3);
}

TEST_F(HillPasses, BackgroundIsTheFullSceneWithoutTheTrees) {
    // The pass the others are merged onto: what the full scene shows where no object stands,
    // from the same camera and at the same size.
    const Rendered background = RenderPass(scene, RenderType::Background, options);
    ASSERT_EQ(background.run.exitCode, 0) << background.run.output;
    ASSERT_TRUE(background.loaded);
    // The Background pass writes Arbolith-R0.tga, the file RenderPass has just loaded.
    EXPECT_EQ(PassName(scene, -1), "Arbolith-R0");
    const Rendered withTrees = RenderPass(scene, RenderType::POVRayOnly, options);
    // Objects is turned off only after the full scene with trees is rendered. The bare render then
    // has the same camera and size, and must match the background byte for byte.
    options.Objects = false;
    const Rendered bare = RenderPass(scene, RenderType::POVRayOnly, options);
    ASSERT_TRUE(withTrees.loaded && bare.loaded);
    ASSERT_EQ(background.image.width, bare.image.width);
    ASSERT_EQ(background.image.height, bare.image.height);
    EXPECT_EQ(background.image.rgb, bare.image.rgb);
    EXPECT_NE(background.image.rgb, withTrees.image.rgb) << "the trees are in the full scene";
}

} // namespace
} // namespace arbolith
