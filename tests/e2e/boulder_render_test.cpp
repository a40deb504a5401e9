// Renders generated boulders with the real povray: every level of detail must parse and show,
// and the object preview of a new rock must render it with its library material.

#include "boulders/generate_boulder.h"
#include "core/scene_defaults.h"
#include "core/scene_state.h"
#include "core/settings_store.h"
#include "core/working_folders.h"
#include "e2e_support.h"
#include "placement/pick_random.h"
#include "render/pov_launcher.h"
#include "render/render_limits.h"
#include "render/render_options.h"
#include "scripted_ui.h"
#include "test_files.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace arbolith {
namespace {

namespace fs = std::filesystem;

// Keeps what POV-Ray would have been started on, so the test can run it and wait for it.
class RecordingLauncher : public ProcessLauncher {
  public:
    RunOutcome Start(const std::string&, const std::vector<std::string>& arguments,
                     const std::string& workingFolder) override {
        this->arguments = arguments;
        folder = workingFolder;
        return {};
    }
    std::vector<std::string> arguments;
    std::string folder;
};

struct RockSetup {
    explicit RockSetup(const std::string& home) {
        CreateWorkingFolders(home);
        ApplyStartupDefaults(scene, home);
        fs::copy_file(fs::path(ARBOLITH_DATA_DIR) / "Materials/default_materials_stone.inc",
                      fs::path(scene.MaterialsFolder) / "default_materials_stone.inc",
                      fs::copy_options::overwrite_existing);
        settings.Set("Options", "POV-Path", FindPovRayOnPath());
        // The test runs POV-Ray on the INI itself; the sandbox has tests of its own.
        SetSandboxEnabled(settings, false);
        SetRenderLimits(settings, RenderLimits{}); // no prlimit in front of it either
        previewOptions.PreviewWidth = "80";
        previewOptions.PreviewHeight = "60";
        params.Name = "granite";
        PickRandom(scene, 42);
    }
    SceneState scene;
    BoulderParams params;
    RenderOptions renderOptions;
    PreviewOptions previewOptions;
    MemorySettingsStore settings;
    RecordingLauncher launcher;
    testing::ScriptedUi ui;
    BoulderPreview Preview() { return {renderOptions, previewOptions, settings, launcher}; }
};

bool IsColour(const testing::Image& image, int x, int y, int r, int g, int b) {
    const std::uint8_t* p = image.At(x, y);
    return p[0] == r && p[1] == g && p[2] == b;
}

TEST(BoulderRender, EveryLevelOfAGeneratedRockRenders) {
    testing::TempFolder temp;
    const std::string folder = testing::E2eFolder(temp);
    RockSetup rock(folder);
    rock.params.AutoPreview = false;
    ASSERT_EQ(GenerateBoulder(rock.scene, rock.params, rock.Preview(), rock.ui), 1);

    // The five levels side by side, each in a slot 40 pixels wide, seen from the front.
    constexpr int kWidth = 200;
    constexpr int kHeight = 50;
    std::string pov = "#include \"" + rock.scene.ObjectsFolder +
                      "rock_granite.inc\"\n"
                      "camera { orthographic location <0, 0, -10> look_at <0, 0, 0>\n"
                      "  right <10, 0, 0> up <0, 2.5, 0> }\n"
                      "light_source { <5, 8, -10> color rgb <1, 1, 1> }\n"
                      "background { color rgb <0, 0, 0.25> }\n";
    for (int level = 1; level <= 5; ++level) {
        pov += "object { obj_granite_main_L" + std::to_string(level) +
               " pigment { rgb <0.6, 0.55, 0.5> } finish { ambient 0.3 }"
               " translate <" +
               std::to_string(2 * level - 6) + ", 0, 0> }\n";
    }
    testing::WriteFileBytes(folder + "/levels.pov", pov);
    testing::WriteFileBytes(folder + "/levels.ini",
                            "Input_File_Name=levels.pov\nOutput_File_Name=levels.tga\n"
                            "Output_File_Type=T\nAntialias=Off\nWidth=" +
                                std::to_string(kWidth) + "\nHeight=" + std::to_string(kHeight) +
                                "\n");
    const testing::RunResult run = testing::RunPovRay("levels.ini", folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    testing::Image image;
    ASSERT_TRUE(image.Load(folder + "/levels.tga"));
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);

    for (int slot = 0; slot < 5; ++slot) {
        int rockPixels = 0;
        for (int x = slot * 40; x < slot * 40 + 40; ++x) {
            for (int y = 0; y < kHeight; ++y) rockPixels += IsColour(image, x, y, 0, 0, 64) ? 0 : 1;
        }
        // Level 5 is a sphere of radius 0.5, a sixth of its 2 by 2.5 slot; the blobs reach
        // out to about 0.8.
        EXPECT_GT(rockPixels, 40 * kHeight / 8) << "level " << slot + 1;
        EXPECT_LT(rockPixels, 40 * kHeight * 3 / 4) << "level " << slot + 1;
        // Slot edges are background: the rock is not a smear over the whole image.
        int edge = 0;
        for (int y = 0; y < kHeight; ++y) edge += IsColour(image, slot * 40, y, 0, 0, 64) ? 0 : 1;
        EXPECT_EQ(edge, 0) << "level " << slot + 1;
    }
}

TEST(BoulderRender, AutoPreviewShowsTheNewRockInItsMaterial) {
    testing::TempFolder temp;
    const std::string folder = testing::E2eFolder(temp);
    RockSetup rock(folder);
    ASSERT_EQ(GenerateBoulder(rock.scene, rock.params, rock.Preview(), rock.ui), 1);
    ASSERT_EQ(rock.launcher.arguments.size(), 1u) << rock.ui.Messages().front();

    const testing::RunResult run =
        testing::RunPovRay(rock.launcher.arguments[0], rock.launcher.folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    testing::Image image;
    ASSERT_TRUE(image.Load(folder + "/Scenes/ObjectPreview.tga"));
    ASSERT_EQ(image.width, 80);
    ASSERT_EQ(image.height, 60);
    // The background (0, 0, 64) shows at the corners, the rock fills the middle.
    EXPECT_TRUE(IsColour(image, 0, 0, 0, 0, 64));
    EXPECT_TRUE(IsColour(image, 79, 59, 0, 0, 64));
    int rockPixels = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 80; ++x) rockPixels += IsColour(image, x, y, 0, 0, 64) ? 0 : 1;
    }
    EXPECT_GT(rockPixels, 80 * 60 / 10);
    const std::uint8_t* centre = image.At(40, 30);
    EXPECT_GT(centre[0] + centre[1] + centre[2], 60) << "the rock is lit, not black";
}

} // namespace
} // namespace arbolith
