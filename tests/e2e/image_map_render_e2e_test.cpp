// An Image Map object set through "Create Script", rendered by the real POV-Ray: copies stand
// on the painted cells only, so they show on the painted side of the view and nowhere else.

#include "core/paths.h"
#include "core/settings_store.h"
#include "e2e_support.h"
#include "placement/image_map.h"
#include "render/pov_ini.h"
#include "render/pov_text.h"
#include "render/render_commands.h"
#include "scripted_ui.h"
#include "test_files.h"

#include <cmath>
#include <gtest/gtest.h>

namespace arbolith {
namespace {

using testing::Image;
using testing::NoLauncher;
using testing::ScriptedUi;
using testing::TempFolder;

double RedShare(const Image& image, int x0, int x1) {
    int hits = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = x0; x < x1; ++x) {
            const auto* p = image.At(x, y);
            hits += p[0] > 200 && p[1] < 60 && p[2] < 60 ? 1 : 0;
        }
    }
    return double(hits) / ((x1 - x0) * image.height);
}

TEST(ImageMapRender, CopiesStandOnThePaintedSideOfTheViewOnly) {
    TempFolder folder;
    SceneState scene;
    testing::MakeHillScene(scene, testing::E2eFolder(folder));
    constexpr Colour kMarker = Rgb(0, 128, 255);
    SceneObject set = scene.ObjectTemplate;
    set.Type = "TREES - Test Tree";
    set.Shape = ObjectShape::ImageMap;
    set.MarkerColour = kMarker;
    set.Density = 0.25f;
    set.Seed = 3;
    set.XYvariance = 0;
    set.Scale = {1.5f, 1.5f, 1.5f, kTrue, kTrue, kTrue};
    scene.Objects.push_back(set);

    // Cells x 110..139, y 60..99: to the right of the camera's line of sight.
    ImageMapPicture picture;
    for (int x = 110; x < 140; ++x)
        for (int y = 60; y < 100; ++y) picture.set(x, 255 - y, kMarker);
    scene.SurfaceMapLoaded = kTrue;

    RenderOptions options;
    options.DrawWater = false; // the lake would show red in the mask too
    MemorySettingsStore settings;
    settings.Set("Options", "POV-Path", "");
    NoLauncher launcher;
    ScriptedUi ui;
    scene.CurrentRenderType = RenderType::ObjectsMask;
    ASSERT_EQ(CreateScript(scene, options, settings, launcher, ui, &picture).Status,
              RunStatus::Done);

    ASSERT_GT(scene.PlacedInstances.size(), 150u);
    for (const PlacedInstance& copy : scene.PlacedInstances) {
        EXPECT_GE(copy.Position.X, 110);
        EXPECT_LT(copy.Position.X, 140);
        EXPECT_GE(copy.Position.Y, 60);
        EXPECT_LT(copy.Position.Y, 100);
    }

    const std::string scenes = JoinPath(scene.ProgramFolder, "Scenes");
    const auto run = testing::RunPovRay(IniFilePath(scene, false, -1), scenes);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Image image;
    ASSERT_TRUE(image.Load(JoinPath(scenes, PassName(scene, -1) + ".tga")));
    const int half = image.width / 2;
    EXPECT_GT(RedShare(image, half, image.width), 0.01) << "the painted trees";
    EXPECT_EQ(RedShare(image, 0, half), 0.0) << "nothing painted on the left";
}

} // namespace
} // namespace arbolith
