/*
 * Tests WriteSceneScript, which writes the POV-Ray script of one render pass, and
 * ReportSceneScript, which words its result through the UI. Each test builds a small scene in a
 * temporary home, writes through the Write helper, and reads the script back with home shown as
 * <HOME>. It then compares the script to a golden file or counts pieces of it. The cases cover the
 * six passes, animation frames, level of detail, the near-objects limit, culling, refused input,
 * cancellation and broken library indexes. PovText checks the name, colour, vector and time stamp
 * text the script uses.
 */
#include "core/paths.h"
#include "render/pov_text.h"
#include "render/scene_script.h"
#include "render_fixture.h"
#include "scripted_ui.h"
#include "test_files.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace arbolith {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;

// Counts matches that may overlap, since each search resumes one character after the last hit;
// "aa" in "aaa" counts 2.
std::size_t CountOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class SceneScript : public ::testing::Test {
  protected:
    // Each test starts from the same small scene placed under the temporary home.
    void SetUp() override { testing::MakeSmallScene(scene, home); }

    // Writes the script and words its result as the front ends do.
    RunStatus Write(const FrameInputs& frame = {}) {
        // result is kept so tests can check counts, Still or Error after the call.
        result = WriteSceneScript(scene, frame, options, ui, testing::FixedTime);
        ReportSceneScript(ui, result);
        return result.Status;
    }
    // Frame -1 reads the still's script; any other number reads that frame's own file.
    std::string Text(std::int32_t frame = -1) {
        return testing::ReadWithHome(SceneScriptPath(scene, frame), home);
    }

    // folder must be declared before home, because home is built from its path during member
    // initialisation.
    TempFolder folder;
    std::string home = folder.path().string();
    SceneState scene;
    RenderOptions options;
    ScriptedUi ui;
    SceneScriptResult result;
};

TEST_F(SceneScript, EveryPassMatchesItsGolden) {
    // Pass codes 0 to 5 are turned into render types, and each pass must write without error.
    for (int pass = 0; pass <= 5; ++pass) {
        scene.CurrentRenderType = KindOfCode<RenderType>(static_cast<std::int16_t>(pass));
        ASSERT_EQ(Write(), RunStatus::Done) << pass;
        // The background (5) is the "-R0" pass the merge lays the others over.
        const std::string name = pass == 0   ? "Arbolith.pov"
                                 : pass == 5 ? "Arbolith-R0.pov"
                                             : "Arbolith-R" + std::to_string(pass) + ".pov";
        // Pass 3, for example, must land at <home>/Scenes/Arbolith-R3.pov.
        EXPECT_EQ(SceneScriptPath(scene, -1), home + "/Scenes/" + name);
        EXPECT_EQ(testing::CompareWithGolden(Text(), "render/small-" + name), "");
    }
    // The camera of the script is kept for the previews.
    EXPECT_DOUBLE_EQ(scene.CurrentView.PosX, 20);
    EXPECT_DOUBLE_EQ(scene.CurrentView.DirX, 45);
    EXPECT_FLOAT_EQ(static_cast<float>(scene.CurrentView.Zoom), 1.414f);
}

TEST_F(SceneScript, AnimationFrameMovesFlightPathObjects) {
    // Seven frames on two paths. Camera and boat move one unit in x per frame, and the boat also
    // gets a z offset that rises by 0.25 each frame.
    FlightPath cameraPath;
    cameraPath.Name = "Camera";
    FlightPath boatPath;
    boatPath.Name = "Boat";
    for (int f = 1; f <= 7; ++f) {
        TrajectoryPoint camera;
        camera.PosX = 20 + f;
        camera.PosY = 20;
        camera.PosZ = 30;
        camera.DirX = 45;
        camera.DirY = -10;
        camera.DirZ = 2.5;
        camera.Zoom = 2;
        cameraPath.FramePoints.push_back(camera);
        TrajectoryPoint boat;
        boat.PosX = 100 + f;
        boat.PosY = 90;
        boat.PosZ = 1;
        boat.DirX = 90;
        boat.DirY = 5;
        boat.DirZ = -3;
        boatPath.FramePoints.push_back(boat);
        TrajectoryPoint wobble;
        wobble.PosZ = 0.25 * f;
        wobble.DirX = 1;
        boatPath.FrameOffsets.push_back(wobble);
    }
    cameraPath.FrameOffsets = cameraPath.FramePoints;
    scene.FlightPaths = {cameraPath, boatPath};
    // A boat far behind the camera still follows its path.
    scene.PlacedInstances[3].FlightPathIndex = 2;
    scene.CurrentRenderType = RenderType::ShadowsMask;
    scene.FPS = 15;
    ASSERT_EQ(Write({7, 1}), RunStatus::Done) << ::testing::PrintToString(ui.Messages());
    // A frame script carries a four-digit frame number after the pass name.
    EXPECT_TRUE(std::filesystem::exists(home + "/Scenes/Arbolith-R3-0007.pov"));
    const std::string text = Text(7);
    // At 15 frames per second, (7 - 1)/15 gives the .4 of the Animation Time line and 7/15 gives
    // .4666667.
    EXPECT_NE(text.find("Animation Time:  .4;\r\n"), std::string::npos);
    EXPECT_NE(text.find("#declare Arbolith_Time =  .4666667;\r\n"), std::string::npos);
    EXPECT_EQ(testing::CompareWithGolden(text, "render/frame-Arbolith-R3-0007.pov"), "");
    // A frame is not a still, and objects on their paths still land in view.
    EXPECT_FALSE(result.Still);
    EXPECT_GT(result.ObjectsInFrame, 0);
    EXPECT_TRUE(ui.Messages().empty()) << "no count message for animation frames";
}

TEST_F(SceneScript, FalseShadowsPassHasNoObjectSection) {
    // The false-shadows pass writes neither includes nor the object list, not even its header
    // comment.
    scene.CurrentRenderType = RenderType::FalseShadowsMask;
    ASSERT_EQ(Write(), RunStatus::Done);
    const std::string text = Text();
    EXPECT_EQ(text.find("#include"), std::string::npos);
    EXPECT_EQ(text.find("// Object Location and Material List Follows:"), std::string::npos);
    EXPECT_EQ(text.find("object { Oak"), std::string::npos);
}

TEST_F(SceneScript, BackgroundIsTheFullSceneWithoutItsObjects) {
    // What an outside renderer's background shows: the full scene's camera, lights, terrain,
    // sky, water, fog and clouds, whatever the Objects option says, and not one object.
    options.Objects = false;
    ASSERT_EQ(Write(), RunStatus::Done);
    std::string expected = Text();
    const std::string fullType = "Render Type: 0\r\n";
    ASSERT_NE(expected.find(fullType), std::string::npos);
    // Only the Render Type line may differ from the background pass.
    expected.replace(expected.find(fullType), fullType.size(), "Render Type: 5\r\n");
    for (const bool objects : {false, true}) {
        SCOPED_TRACE(objects);
        options.Objects = objects;
        // Clearing the calls keeps messages from the earlier write out of the check.
        ui.calls.clear();
        scene.CurrentRenderType = RenderType::Background;
        ASSERT_EQ(Write(), RunStatus::Done);
        EXPECT_EQ(Text(), expected);
        EXPECT_TRUE(ui.Messages().empty()) << "no object count for a pass without objects";
    }
    // Exactly one sky_sphere, a smooth line, and no object.
    EXPECT_EQ(CountOf(expected, "sky_sphere"), 1u);
    EXPECT_NE(expected.find("    smooth\r\n"), std::string::npos);
    EXPECT_EQ(expected.find("object { Oak"), std::string::npos);
}

TEST_F(SceneScript, IncludesEachFileOnceAndCountsObjectsInView) {
    // Several components share include files, yet each file must appear only once, and the text
    // <Blank> never appears.
    scene.CurrentRenderType = RenderType::WholeScene;
    ASSERT_EQ(Write(), RunStatus::Done);
    const std::string text = Text();
    EXPECT_EQ(CountOf(text, "#include \"<HOME>/Objects/tree.inc\"\r\n"), 1u);
    EXPECT_EQ(CountOf(text, "#include \"<HOME>/Objects/pinetree.inc\"\r\n"), 1u);
    EXPECT_EQ(CountOf(text, "#include \"<HOME>/Materials/trees_mat.inc\"\r\n"), 1u);
    EXPECT_EQ(CountOf(text, "<Blank>"), 0u);
    // Material files come before object files of the same component.
    EXPECT_LT(text.find("trees_mat.inc"), text.find("tree.inc"));
    // Five instances are placed and three pass culling; the message joins both lines with a
    // carriage return.
    EXPECT_EQ(result.TotalObjects, 5);
    EXPECT_EQ(result.ObjectsInFrame, 3);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], "Total Scene Objects: 5\rObjects in this frame: 3");
}

TEST_F(SceneScript, LevelOfDetailAndNearObjectsLimit) {
    scene.CurrentRenderType = RenderType::WholeScene;
    ASSERT_EQ(Write(), RunStatus::Done);
    std::string text = Text();
    EXPECT_EQ(CountOf(text, "object { Oak_Hi"), 1u); // the near oak is large on screen
    EXPECT_EQ(CountOf(text, "object { Oak_Lo"), 1u); // the far one small
    EXPECT_EQ(CountOf(text, "object { Pine_All"), 1u);

    // With NearObjectsOnly the far oak and the pine drop out while the near oak stays.
    options.NearObjectsOnly = true;
    ASSERT_EQ(Write(), RunStatus::Done);
    text = Text();
    EXPECT_EQ(CountOf(text, "object { Oak_Hi"), 1u);
    EXPECT_EQ(CountOf(text, "object { Oak_Lo"), 0u);
    EXPECT_EQ(CountOf(text, "object { Pine_All"), 0u);
    // Instances beyond the limit still take a line of their own (empty).
    EXPECT_EQ(ui.Messages().back(), "Total Scene Objects: 5\rObjects in this frame: 3");
}

// The section header keeps its blank lines with nothing under it, and zero objects give no count
// message.
TEST_F(SceneScript, EmptySceneWritesTheObjectCommentAndNoCount) {
    scene.PlacedInstances.clear();
    scene.Objects.clear();
    ASSERT_EQ(Write(), RunStatus::Done);
    const std::string text = Text();
    EXPECT_NE(text.find("\r\n\r\n// Object Location and Material List Follows:\r\n\r\n"),
              std::string::npos);
    EXPECT_TRUE(ui.Messages().empty());
}

// Each case spoils one field of a copy of the scene: a zero that would divide, a quote or line
// break in a file name, or a non-ASCII include name.
TEST_F(SceneScript, RefusesValuesThatWouldWriteInfinityAndUnsafePaths) {
    struct Case {
        const char* what;
        std::function<void(SceneState&)> spoil;
        const char* expected;
    };
    const Case cases[] = {
        {"zero zoom", [](SceneState& s) { s.CameraZoom = 0; }, "camera zoom"},
        {"zero height", [](SceneState& s) { s.ImageHeight = 0; }, "image width and height"},
        {"zero fog", [](SceneState& s) { s.FogLayers[1].Thickness = 0; }, "fog layer 2"},
        {"quote in heightfield", [](SceneState& s) { s.TargaFile = "/tmp/a\"b.tga"; },
         "heightfield file name"},
        {"line break in texture", [](SceneState& s) { s.Texture = "grass\n.png"; },
         "texture file name"},
        {"non-ASCII include",
         [](SceneState& s) { s.Library[1].Components[0].POVObjFile = "pin\xC3\xA9.inc"; },
         "pin\xC3\xA9.inc"},
    };
    for (const auto& c : cases) {
        // Copying leaves the fixture's scene whole for the next case.
        SceneState spoilt = scene;
        c.spoil(spoilt);
        ScriptedUi caseUi;
        const SceneScriptResult failed =
            WriteSceneScript(spoilt, {}, options, caseUi, testing::FixedTime);
        EXPECT_EQ(failed.Status, RunStatus::Failed) << c.what;
        ASSERT_TRUE(failed.Error) << c.what;
        ReportSceneScript(caseUi, failed); // says nothing more
        // The report is the error's text and nothing else.
        EXPECT_EQ(caseUi.Messages(), std::vector<std::string>{failed.Error->Text()}) << c.what;
        ASSERT_EQ(caseUi.Messages().size(), 1u) << c.what;
        const std::string message = caseUi.Messages()[0];
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        // The message names the module and the script path under Scenes.
        EXPECT_NE(message.find("\rModule: Render\rFile: " + home + "/Scenes/Arbolith"),
                  std::string::npos)
            << message;
        // A refused script leaves no file behind.
        EXPECT_FALSE(std::filesystem::exists(SceneScriptPath(spoilt, -1))) << c.what;
    }
}

TEST_F(SceneScript, CameraStandingOnAnInstanceSkipsIt) {
    // Puts that instance exactly at the camera's position, at distance zero.
    scene.PlacedInstances[2].Position = {20, 20, 30, 0, 0, 0};
    ASSERT_EQ(Write(), RunStatus::Done);
    const std::string text = Text();
    // Dividing by that zero distance would print inf or nan. Instead the pine is left out and the
    // frame count falls from 3 to 2.
    EXPECT_EQ(text.find("inf"), std::string::npos);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(CountOf(text, "object { Pine_All"), 0u);
    EXPECT_EQ(ui.Messages().back(), "Total Scene Objects: 5\rObjects in this frame: 2");
}

TEST_F(SceneScript, CancelStopsTheObjectSectionSilently) {
    const PlacedInstance oak = scene.PlacedInstances[1];
    // A thousand copies of the oak, so cancelling after four progress calls stops partway through
    // the list.
    scene.PlacedInstances.assign(1000, oak);
    ui.cancelAfterProgressCalls = 4;
    // Cancelling ends with no message and only part of the objects in the file.
    EXPECT_EQ(Write(), RunStatus::Cancelled);
    EXPECT_TRUE(ui.Messages().empty());
    const std::string text = Text();
    EXPECT_GT(CountOf(text, "object { Oak_Lo"), 0u);
    EXPECT_LT(CountOf(text, "object { Oak_Lo"), 1000u);
}

TEST_F(SceneScript, MissingLibraryObjectsAndEmptyLibraryNeverCrash) {
    // Two broken indexes: both instances are dropped without error, and the frame count falls from
    // 3 to 1.
    scene.PlacedInstances[0].LibraryIndex = 9;
    scene.PlacedInstances[1].ObjectIndex = 0;
    ASSERT_EQ(Write(), RunStatus::Done);
    EXPECT_EQ(ui.Messages().back(), "Total Scene Objects: 5\rObjects in this frame: 1");
    // With no library at all, no Objects include is written.
    scene.Library.clear();
    ASSERT_EQ(Write(), RunStatus::Done);
    EXPECT_EQ(Text().find("#include \"<HOME>/Objects"), std::string::npos);
}

TEST(PovText, NamesColoursAndVectors) {
    SceneState scene;
    scene.POVFile = "Arbolith";
    // PassName appends -R and the pass code, except for pass 0. It then appends a frame number
    // padded to four digits, which is never cut.
    EXPECT_EQ(PassName(scene, -1), "Arbolith");
    scene.CurrentRenderType = RenderType::ShadowsMask;
    EXPECT_EQ(PassName(scene, -1), "Arbolith-R3");
    scene.CurrentRenderType = RenderType::WholeScene;
    EXPECT_EQ(PassName(scene, 12), "Arbolith-R1-0012");
    EXPECT_EQ(PassName(scene, 12345), "Arbolith-R1-12345");
    scene.CurrentRenderType = RenderType::Background;
    EXPECT_EQ(PassName(scene, -1), "Arbolith-R0");
    EXPECT_EQ(PassName(scene, 7), "Arbolith-R0-0007");
    // ColourText scales 0-255 channels by the factor and drops leading zeros, so 51/255 prints as
    // .2. Extra text goes before the closing bracket.
    EXPECT_EQ(ColourText(Rgb(255, 0, 51), 1), "<  1,  0,  .2 >");
    EXPECT_EQ(ColourText(Rgb(255, 255, 255), 0.5f, ", 0.9"), "<  .5,  .5,  .5, 0.9 >");
    // VectorText swaps the last two values and prints tiny values in exponent form.
    EXPECT_EQ(VectorText(10, 20, 5), "< 10, 5, 20>");
    EXPECT_EQ(VectorText(-0.25, 1e-9, 0), "<-.25, 0, 1E-09>");
    // FixedTime gives a set moment, so the stamp can be compared as text.
    EXPECT_EQ(ScriptTimeStamp(testing::FixedTime()), "14:05.09 - 3 February 2000");
}

} // namespace
} // namespace arbolith
