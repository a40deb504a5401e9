// Imported models rendered by the real POV-Ray: every level and every red twin alone, and the
// model placed on the hill scene through the program's own scene passes in the sandbox.
#include "core/options.h"
#include "core/paths.h"
#include "core/settings_store.h"
#include "e2e_support.h"
#include "modelimport/model_import.h"
#include "render/pov_ini.h"
#include "render/pov_launcher.h"
#include "render/pov_text.h"
#include "render/render_commands.h"
#include "render/sandbox_probe.h"
#include "render/scene_script.h"
#include "sandbox_skip.h"
#include "scripted_ui.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>

namespace arbolith {
namespace {

namespace fs = std::filesystem;
using testing::Image;
using testing::TempFolder;

std::string TestModel(const std::string& relative) {
    return std::string(ARBOLITH_ASSIMP_MODELS_DIR) + "/" + relative;
}

modelimport::ImportResult Import(const std::string& model, const std::string& name,
                                 const std::string& group, float height,
                                 const std::string& objects) {
    modelimport::ImportOptions options;
    options.path = model;
    options.name = name;
    options.group = group;
    options.size.height = height;
    modelimport::ImportResult result;
    ErrorReport report;
    EXPECT_TRUE(modelimport::ImportModel(options, objects, result, report)) << report.Text();
    return result;
}

// Each level side by side; mask: the red twins on black under a shadowless light.
std::string AloneScene(const modelimport::ImportResult& model, bool mask) {
    // Each level gets a square cell 1.3 times the largest bounding-box side, which leaves a margin
    // around it; a box of 1 by 0.5 by 2 gives cells of 2.6 units.
    const float size =
        1.3f * std::max({model.object.BBox.X, model.object.BBox.Y, model.object.BBox.Z});
    // Levels are the model's components, drawn from left to right in component order.
    const auto levels = model.object.Components.size();
    std::string pov = "#version 3.7;\nglobal_settings { assumed_gamma 1.0 }\n#include \"" +
                      model.includePath + "\"\n";
    // The orthographic camera sees exactly levels cells across and one cell high, centred on the
    // row. With 3 levels of size 2.6 it sits at x 3.9, y 1.3 and sees 7.8 by 2.6 units. At 60
    // pixels per level, each level then fills its own 60 by 60 pixel block.
    pov += "camera { orthographic location <" + std::to_string(levels * size / 2) + ", " +
           std::to_string(size / 2) + ", -100> right <" + std::to_string(levels * size) +
           ", 0, 0> up <0, " + std::to_string(size) + ", 0> look_at <" +
           std::to_string(levels * size / 2) + ", " + std::to_string(size / 2) + ", 0> }\n";
    // The mask scene has a black background and a shadowless light from the camera's side, so only
    // the red twins' own colour can show. The colour scene has the pure blue background that the
    // drawn-pixel test measures against.
    pov += mask ? "background { rgb 0 }\nlight_source { <0, 0, -1000> rgb 1 shadowless }\n"
                : "background { rgb <0, 0, 1> }\nlight_source { <-1000, 1000, -1000> rgb 1 }\n";
    // Level k is centred at (k + 0.5) * size in x, which is the middle of its own cell.
    for (std::size_t k = 0; k < levels; ++k) {
        const LibraryComponent& c = model.object.Components[k];
        pov += "object { " + (mask ? c.POVMaskName : c.POVName) + " translate <" +
               std::to_string((static_cast<float>(k) + 0.5f) * size) + ", 0.05, 0> }\n";
    }
    return pov;
}

// Writes the scene and an INI beside it, then runs POV-Ray in that folder. The picture is 60
// pixels per level wide and 60 high. The Objects folder goes on the library path so the model's
// include resolves.
Image RenderAlone(const std::string& folder, const std::string& name, const std::string& pov,
                  int levels) {
    testing::WriteFileBytes(JoinPath(folder, name + ".pov"), pov);
    testing::WriteFileBytes(
        JoinPath(folder, name + ".ini"),
        "Input_File_Name=" + name + ".pov\nOutput_File_Name=" + name +
            ".tga\nOutput_File_Type=T\nWidth=" + std::to_string(60 * levels) +
            "\nHeight=60\nAntialias=Off\nLibrary_Path=" + JoinPath(folder, "Objects") + "\n");
    // A failed run or load is only recorded with EXPECT, so the test goes on; the width assertions
    // in the caller then stop an image that did not load.
    const testing::RunResult run = testing::RunPovRay(JoinPath(folder, name + ".ini"), folder);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    Image image;
    EXPECT_TRUE(image.Load(JoinPath(folder, name + ".tga")));
    return image;
}

// The parameter is a model path relative to the test-model folder, given by the instantiation
// below.
class ModelAlone : public ::testing::TestWithParam<const char*> {};

TEST_P(ModelAlone, EveryLevelShowsAndEveryMaskIsPureRed) {
    if (!fs::exists(TestModel(GetParam()))) GTEST_SKIP() << "assimp-testmodels not installed";
    TempFolder folder;
    const std::string root = testing::E2eFolder(folder);
    const std::string objects = JoinPath(root, "Objects");
    fs::create_directories(objects);
    // The model is imported at height 1 into root/Objects, the folder that RenderAlone puts on the
    // library path.
    const auto model = Import(TestModel(GetParam()), "Model", "misc", 1, objects);
    ASSERT_FALSE(model.includePath.empty());
    const int levels = static_cast<int>(model.object.Components.size());

    const Image look = RenderAlone(root, "look", AloneScene(model, false), levels);
    const Image mask = RenderAlone(root, "mask", AloneScene(model, true), levels);
    ASSERT_EQ(look.width, 60 * levels);
    ASSERT_EQ(mask.width, 60 * levels);
    // Each level's 60-pixel column block is checked on its own. In the colour image a pixel counts
    // as drawn unless it is the blue background (red 0, green 0, blue at least 250). In the mask,
    // any green or blue makes the pixel a fault, and any other pixel with nonzero red counts as
    // red.
    for (int k = 0; k < levels; ++k) {
        int drawn = 0, red = 0, other = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = k * 60; x < k * 60 + 60; ++x) {
                const auto* p = look.At(x, y);
                drawn += (p[0] > 0 || p[1] > 0 || p[2] < 250) ? 1 : 0;
                const auto* m = mask.At(x, y);
                if (m[1] != 0 || m[2] != 0)
                    ++other;
                else if (m[0] > 0)
                    ++red;
            }
        }
        // More than 60 of the block's 3600 pixels, about 1.7 percent, must be covered.
        EXPECT_GT(drawn, 60) << "level " << k + 1 << " draws nothing";
        EXPECT_GT(red, 60) << "mask of level " << k + 1 << " draws nothing";
        EXPECT_EQ(other, 0) << "mask of level " << k + 1 << " is not pure red";
    }
}

// One OBJ, one PLY and one binary glTF model are tried, each as its own test.
INSTANTIATE_TEST_SUITE_P(Formats, ModelAlone,
                         ::testing::Values("OBJ/spider.obj", "PLY/Wuson.ply",
                                           "glTF2/BoxTextured-glTF-Binary/BoxTextured.glb"));

// The textured model as a tree of the hill scene, through the scene script, the INI file and
// StartPOVRay in the sandbox: its textures are inside the Objects
// folder, which the sandbox shows to POV-Ray.
TEST(ModelInScene, ObjectsMaskShowsTheImportedTreesInRed) {
    const std::string spider = TestModel("OBJ/spider.obj");
    if (!fs::exists(spider)) GTEST_SKIP() << "assimp-testmodels not installed";
    SKIP_WITHOUT_SANDBOX();
    TempFolder folder;
    SceneState scene;
    testing::MakeHillScene(scene, testing::E2eFolder(folder));
    // Imported at height 6 straight into the hill scene's Objects folder, where the scene passes
    // look for includes.
    auto model = Import(spider, "Spider Tree", "Trees", 6, scene.ObjectsFolder);
    ASSERT_FALSE(model.includePath.empty());
    model.object.Name = "Test Tree"; // the name the object set of AddTreeInstances asks for
    // The library holds only the imported object, so every tree instance placed next uses it.
    scene.Library = {model.object};
    testing::AddTreeInstances(scene, 85, 75, 64, 3);
    MemorySettingsStore settings;
    settings.Set("Options", "POV-Path", "/usr/bin/povray");
    RenderOptions options;
    // Both passes write the script and INI and start POV-Ray. The colour pass only has to finish
    // and load its image; the pixel counts run for the mask pass alone.
    for (RenderType pass : {RenderType::POVRayOnly, RenderType::ObjectsMask}) {
        testing::ScriptedUi ui;
        scene.CurrentRenderType = pass;
        ASSERT_EQ(WriteSceneScript(scene, FrameInputs{}, options, ui).Status, RunStatus::Done);
        ASSERT_TRUE(CreatePOVIniFile(scene, false, -1, false, options, settings, ui));
        testing::WaitingLauncher launcher;
        ASSERT_TRUE(StartPOVRay(IniFilePath(scene, false, -1), scene, settings, launcher, ui));
        ASSERT_EQ(launcher.exitCode, 0) << launcher.output;
        // POV-Ray runs in the sandbox (under prlimit, which starts bwrap).
        const auto& words = launcher.arguments;
        // The sandbox counts as used if the first program is bwrap, or if any argument ends in
        // "bwrap". The second case covers prlimit being started first with bwrap's path as an
        // argument.
        EXPECT_TRUE(launcher.programs.front().find("bwrap") != std::string::npos ||
                    std::any_of(words.begin(), words.end(), [](const std::string& w) {
                        return w.size() >= 5 && w.compare(w.size() - 5, 5, "bwrap") == 0;
                    }));
        Image image;
        ASSERT_TRUE(image.Load(
            JoinPath(JoinPath(scene.ProgramFolder, "Scenes"), PassName(scene, -1) + ".tga")));
        if (pass != RenderType::ObjectsMask) continue;
        int red = 0, green = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const auto* p = image.At(x, y);
                // These thresholds are the ones IsRed and IsGreen use in the render-pass tests.
                // They allow for shading but not for mixed colours.
                red += (p[0] > 200 && p[1] < 60 && p[2] < 60) ? 1 : 0;
                green += (p[1] > 150 && p[0] < 80 && p[2] < 80) ? 1 : 0;
            }
        }
        const int total = image.width * image.height;
        // Red must cover more than 2 percent of the picture, and red plus green more than 90
        // percent.
        EXPECT_GT(red, total / 50) << "the trees (and lake) should be red";
        EXPECT_GT(red + green, total * 9 / 10) << "the mask holds colours other than red and green";
    }
}

// A textured model imported into one program folder renders after the whole folder was copied
// elsewhere and the first one removed (a library given to someone else, a render node): its
// include names the textures from the Objects folder, which every render puts on POV-Ray's
// library path. The new folder's name is not plain ASCII, so POV-Ray is given it relatively.
TEST(ModelInScene, TexturesAreFoundAfterTheProgramFolderMoved) {
    const std::string spider = TestModel("OBJ/spider.obj");
    if (!fs::exists(spider)) GTEST_SKIP() << "assimp-testmodels not installed";
    if (!fs::exists("/usr/bin/povray")) GTEST_SKIP() << "povray is not installed";
    TempFolder folder;
    // Each run builds its own folder ("first" and "moved Hömé" in the sandbox, "one" and "other
    // Zoë" without), so the two runs share no files. The sandbox run is skipped where CheckSandbox
    // is not ready.
    for (const bool sandbox : {true, false}) {
        SCOPED_TRACE(sandbox ? "in the sandbox" : "without the sandbox");
        if (sandbox && !CheckSandbox().Ready) continue;
        const std::string first = JoinPath(testing::E2eFolder(folder), sandbox ? "first" : "one");
        SceneState before;
        testing::MakeHillScene(before, first);
        auto model = Import(spider, "Spider Tree", "Trees", 6, before.ObjectsFolder);
        ASSERT_FALSE(model.includePath.empty());
        // The import has copied the OBJ's texture into Objects/spider_tree_textures; that file
        // must still be found after the move.
        ASSERT_TRUE(fs::exists(JoinPath(first, "Objects/spider_tree_textures/texture1.jpg")));

        const std::string moved =
            JoinPath(testing::E2eFolder(folder), sandbox ? "moved Hömé" : "other Zoë");
        // The original is removed after copying, so nothing can still be read from the first
        // folder. The include written at import must not name the first folder's path.
        fs::copy(first, moved, fs::copy_options::recursive);
        fs::remove_all(first);
        EXPECT_EQ(testing::ReadFileBytes(JoinPath(moved, "Objects/spider_tree.inc")).find(first),
                  std::string::npos);

        // A fresh scene is built on the moved folder and reuses the object description imported
        // before the move.
        SceneState scene;
        testing::MakeHillScene(scene, moved);
        model.object.Name = "Test Tree"; // the name the object set of AddTreeInstances asks for
        scene.Library = {model.object};
        testing::AddTreeInstances(scene, 85, 75, 16, 3);
        const testing::DesktopRender render =
            testing::RenderThroughDesktopCommand(scene, 48, 36, sandbox);
        ASSERT_EQ(render.status, RunStatus::Done);
        // Any message containing "Error" fails the run.
        for (const std::string& message : render.messages)
            EXPECT_EQ(message.find("Error"), std::string::npos) << message;
        // A picture POV-Ray cannot find stops the parse (exit 1, naming the file).
        EXPECT_EQ(render.exitCode, 0) << render.output;
        // Any mention of the texture folder in POV-Ray's output means a texture was not found.
        EXPECT_EQ(render.output.find("spider_tree_textures"), std::string::npos) << render.output;
        Image image;
        // The render lands in the moved folder's Scenes/Arbolith.tga; the width of 48 shows that
        // the image comes from this render.
        ASSERT_TRUE(image.Load(JoinPath(moved, "Scenes/Arbolith.tga")));
        EXPECT_EQ(image.width, 48);
    }
}

} // namespace
} // namespace arbolith
