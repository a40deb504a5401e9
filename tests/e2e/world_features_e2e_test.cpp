// Every world feature switched on, and the object preview, rendered by the real POV-Ray.

#include "core/paths.h"
#include "core/settings_store.h"
#include "e2e_support.h"
#include "render/pov_ini.h"
#include "render/pov_text.h"
#include "render/preview_script.h"
#include "render/scene_script.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

namespace arbolith {
namespace {

using testing::Image;
using testing::ScriptedUi;
using testing::TempFolder;

// A 64 x 64 texture image: grass green with a sandy band, used as image map and material map.
void WriteTextureImage(const std::string& path) {
    // The 18 leading bytes are followed by 64 x 64 pixels of three bytes each, 12288 pixel bytes
    // in all. The sandy band covers rows 29 to 35, seven rows in the middle of the image.
    std::vector<std::uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = 64;
    bytes[14] = 64;
    bytes[16] = 24;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool sand = y > 28 && y < 36;
            bytes.push_back(sand ? 120 : 30);  // blue
            bytes.push_back(sand ? 190 : 140); // green
            bytes.push_back(sand ? 210 : 40);  // red
        }
    }
    testing::WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
}

// Each parameter pairs a sky lighting code, turned into a SkyLighting kind below, with whether the
// ground texture is also used as a material map.
class WorldFeatures : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(WorldFeatures, FullSceneWithEverythingOnRenders) {
    const auto [skyLighting, materialMap] = GetParam();
    TempFolder folder;
    SceneState scene;
    testing::MakeHillScene(scene, testing::E2eFolder(folder));
    // Trees are added so the full-scene render has objects in it as well as terrain, fog, clouds
    // and water.
    testing::AddTreeInstances(scene, 85, 75, 16, 4);
    // The image is written into the program folder's Textures folder, while scene.Texture names it
    // by file name only.
    WriteTextureImage(JoinPath(scene.ProgramFolder, "Textures/ground.tga"));
    scene.Texture = "ground.tga";
    scene.MaterialMap = ToFlag(materialMap);
    scene.SkyLightingType = KindOfCode<SkyLighting>(static_cast<std::int16_t>(skyLighting));
    scene.InfiniteWater = kTrue;
    scene.Season = SeasonOfYear::Winter;

    // Both fog layers start as copies of the scene's template, so any field not set here keeps the
    // template's value. The first keeps the template's type and changes only its turbulence and
    // swirliness.
    FogLayer ground = scene.FogTemplate;
    ground.Turbulence = 4;
    ground.Swirliness = 3;
    FogLayer constant = scene.FogTemplate;
    constant.Type = FogType::Constant;
    constant.Thickness = 8;
    constant.Transparency = 3;
    scene.FogLayers = {ground, constant};
    // Three cloud layers, codes 0, 1 and 2, get heights 150, 200 and 250 and coverage 30, 40 and
    // 50.
    for (std::int16_t type = 0; type < 3; ++type) {
        CloudLayer cloud = scene.CloudTemplate;
        cloud.Type = KindOfCode<CloudType>(type);
        cloud.Height = 150.0f + 50.0f * type;
        cloud.Coverage = 30.0f + 10.0f * type;
        cloud.Transparency = 2;
        scene.CloudLayers.push_back(cloud);
    }

    ScriptedUi ui;
    RenderOptions options;
    MemorySettingsStore settings;
    scene.CurrentRenderType = RenderType::POVRayOnly;
    // The scene script is written first and the INI file second, and POV-Ray then runs on that INI
    // file. If the script fails, the UI's collected messages are printed.
    ASSERT_EQ(WriteSceneScript(scene, FrameInputs{}, options, ui).Status, RunStatus::Done)
        << ::testing::PrintToString(ui.Messages());
    ASSERT_TRUE(CreatePOVIniFile(scene, false, -1, false, options, settings, ui));
    const std::string scenes = JoinPath(scene.ProgramFolder, "Scenes");
    // IniFilePath gets the same false and -1 arguments as CreatePOVIniFile above, so it names the
    // file just written. The rendered image is then looked for in the Scenes folder passed here.
    const auto run = testing::RunPovRay(IniFilePath(scene, false, -1), scenes);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // An exit code of 0 alone is not enough, because the output is also searched for POV-Ray's
    // parse error text.
    EXPECT_EQ(run.output.find("Possible Parse Error"), std::string::npos) << run.output;
    Image image;
    ASSERT_TRUE(image.Load(JoinPath(scenes, "Arbolith.tga")));
    EXPECT_EQ(image.width, 160);
    // Not a blank frame: the picture has structure from top to bottom.
    const auto* top = image.At(80, 1);
    const auto* bottom = image.At(80, 118);
    // The three channel differences are summed. For example, top (100, 150, 200) against bottom
    // (90, 140, 180) gives 10 + 10 + 20 = 40, which passes the check against 30.
    const int difference =
        std::abs(top[0] - bottom[0]) + std::abs(top[1] - bottom[1]) + std::abs(top[2] - bottom[2]);
    EXPECT_GT(difference, 30);
}

// Two full renders: sky lighting code 1 with the material map, and code 2 without it.
INSTANTIATE_TEST_SUITE_P(SkyLightingAndMaps, WorldFeatures,
                         ::testing::Values(std::make_tuple(1, true), std::make_tuple(2, false)));

TEST(ObjectPreview, RendersTheObjectOnItsBackground) {
    TempFolder folder;
    SceneState scene;
    testing::MakeHillScene(scene, testing::E2eFolder(folder));
    PreviewOptions preview;
    preview.View = "-Y (Front)";
    // The preview size is given as text, and the checks on the loaded image below confirm that it
    // came through as 80 x 60.
    preview.PreviewWidth = "80";
    preview.PreviewHeight = "60";
    preview.GridValue = 10000;
    ScriptedUi ui;
    ASSERT_TRUE(WritePreviewScript(scene, 1, true, preview, ui))
        << ::testing::PrintToString(ui.Messages());
    ASSERT_TRUE(CreatePreviewIniFile(scene, RenderOptions{}, preview, ui));
    const std::string scenes = JoinPath(scene.ProgramFolder, "Scenes");
    // The preview's INI file and its image share one base path and differ only in the ".INI" and
    // ".tga" suffix.
    const auto run = testing::RunPovRay(PreviewBasePath(scene) + ".INI", scenes);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Image image;
    ASSERT_TRUE(image.Load(PreviewBasePath(scene) + ".tga"));
    EXPECT_EQ(image.width, 80);
    EXPECT_EQ(image.height, 60);
    // Dark blue background at the top corner, the tree's green in the middle.
    const auto* corner = image.At(1, 1);
    // The first channel must stay below 20 and the third must rise above 40.
    EXPECT_LT(corner[0], 20);
    EXPECT_GT(corner[2], 40);
    // (40, 30) is the centre of the 80 x 60 frame, where the second channel must exceed the first.
    const auto* middle = image.At(40, 30);
    EXPECT_GT(middle[1], middle[0])
        << int(middle[0]) << "," << int(middle[1]) << "," << int(middle[2]);
}

} // namespace
} // namespace arbolith
