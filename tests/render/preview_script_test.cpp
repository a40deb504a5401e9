/*
 * Tests the object preview writers. WritePreviewScript writes a POV-Ray scene for one library
 * object, and RenderObjectPreview also writes the INI and starts POV-Ray through a
 * ProcessLauncher. The fixture builds the small scene in a temporary home, and Script reads the
 * .pov back with the home replaced by <HOME>. FakeLauncher records the start request instead of
 * running anything, so the tests can check the program, the arguments and the folder.
 */
#include "core/settings_store.h"
#include "render/preview_script.h"
#include "render/render_limits.h"
#include "render_fixture.h"
#include "scripted_ui.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace arbolith {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;

// Records the arguments of the last Start call. It returns an empty RunOutcome, or a start failure
// carrying failWith when that is set.
class FakeLauncher : public ProcessLauncher {
  public:
    RunOutcome Start(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& workingFolder) override {
        this->program = program;
        this->arguments = arguments;
        this->workingFolder = workingFolder;
        return failWith.empty() ? RunOutcome{} : StartFailure(failWith);
    }
    std::string program, workingFolder, failWith;
    std::vector<std::string> arguments;
    // Reports 0 or 1 depending on whether a program was recorded, so it cannot tell one start from
    // several.
    int starts() const { return program.empty() ? 0 : 1; }
};

class PreviewScript : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::MakeSmallScene(scene, home);
        // An offset of 4 in z gives the view tests a target above the ground.
        scene.Library[0].BBoxO = {0, 0, 4, 0, 0, 0};
    }
    std::string Script() { return testing::ReadWithHome(PreviewBasePath(scene) + ".pov", home); }

    TempFolder folder;
    // Initialised after folder, which is declared first, so the temporary folder already exists
    // when its path is read.
    std::string home = folder.path().string();
    SceneState scene;
    PreviewOptions preview;
    RenderOptions options;
    ScriptedUi ui;
};

TEST_F(PreviewScript, ScriptAndIniMatchGoldensAndPovRayStarts) {
    preview.Axes = true;
    preview.GridValue = 1000;
    preview.RedVersion = true;
    MemorySettingsStore settings;
    settings.Set("Options", "POV-Path", "/bin/sh"); // any existing program
    SetSandboxEnabled(settings, false); // the plain command; the sandbox's own tests wrap it
    SetRenderLimits(settings, RenderLimits{0, 0, 0}); // and the limits' tests theirs
    FakeLauncher launcher;
    // Library object 1 is the Oak. On failure, the UI's messages are printed.
    ASSERT_TRUE(RenderObjectPreview(scene, 1, true, options, preview, settings, launcher, ui))
        << ::testing::PrintToString(ui.Messages());
    // An empty result from CompareWithGolden means the text matched the golden file.
    EXPECT_EQ(testing::CompareWithGolden(Script(), "render/ObjectPreview.pov"), "");
    EXPECT_EQ(
        testing::CompareWithGolden(testing::ReadWithHome(PreviewBasePath(scene) + ".INI", home),
                                   "render/ObjectPreview.INI"),
        "");
    EXPECT_EQ(launcher.program, "/bin/sh");
    // POV-Ray gets only the INI path and runs from the Scenes folder, where both files are
    // written.
    EXPECT_EQ(launcher.arguments, std::vector<std::string>{home + "/Scenes/ObjectPreview.INI"});
    EXPECT_EQ(launcher.workingFolder, home + "/Scenes");
}

TEST_F(PreviewScript, PixelSizeChoosesComponents) {
    // Oak_Hi is drawn from 200 pixels upwards, Oak_Lo below 200.
    preview.PixelSize = "500";
    // With the fixture's ranges, 500 falls in Oak_Hi's range and 100 in Oak_Lo's. Each drawn
    // component appears in the script as its own indented line ending in CRLF.
    ASSERT_TRUE(WritePreviewScript(scene, 1, false, preview, ui));
    EXPECT_NE(Script().find("  Oak_Hi\r\n"), std::string::npos);
    EXPECT_EQ(Script().find("  Oak_Lo\r\n"), std::string::npos);
    preview.PixelSize = "100";
    ASSERT_TRUE(WritePreviewScript(scene, 1, false, preview, ui));
    EXPECT_EQ(Script().find("  Oak_Hi\r\n"), std::string::npos);
    EXPECT_NE(Script().find("  Oak_Lo\r\n"), std::string::npos);
}

TEST_F(PreviewScript, ViewsPlaceCameraAndLight) {
    struct Case {
        const char* view;
        const char* camera;
        const char* light;
    };
    // r = sqrt(4*4 + 4*4 + 8*8) = 9.797959; the target is the box offset (0, 0, 4).
    const Case cases[] = {
        {"+Y (Back)", "location < 0, 4,-78.38367>", "light_source { < 1000, 900,-1200>"},
        {"-Y (Front)", "location < 0, 4, 78.38367>", "light_source { < 1000, 900, 1200>"},
        {"+X (Right)", "location <-78.38367, 4, 0>", "light_source { <-1000, 900, 1200>"},
        {"-z (Top)", "location < 0, 82.38367, 0>", "light_source { < 1000, 900, 1200>"},
    };
    // The camera sits 8 r = 78.38367 from the target along the view axis, with the target's height
    // 4 added to y. The top view therefore lands at 4 + 78.38367 = 82.38367. For the back and
    // right views, the light moves to the camera's side.
    for (const auto& c : cases) {
        preview.View = c.view;
        ASSERT_TRUE(WritePreviewScript(scene, 1, true, preview, ui)) << c.view;
        const std::string text = Script();
        EXPECT_NE(text.find(std::string(c.camera) + "\r\n"), std::string::npos) << c.view;
        EXPECT_NE(text.find(std::string(c.light) + "\r\n"), std::string::npos) << c.view;
        // A box offset of zero in x and y is still an offset: the box moves up by 4.
        EXPECT_NE(text.find("translate < 0, 4, 0>\r\nno_shadow"), std::string::npos);
    }
    // With a zero offset no translate is written, so the object block closes straight before
    // no_shadow.
    scene.Library[0].BBoxO = {0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(WritePreviewScript(scene, 1, true, preview, ui));
    EXPECT_NE(Script().find("  }\r\nno_shadow"), std::string::npos);
}

// The grid scale is GridValue / 10000: 1000 gives .1 and 10000000 gives 1000. A GridValue of 0
// leaves out the ground plane entirely.
TEST_F(PreviewScript, GridScalesAndNoGrid) {
    preview.GridValue = 1000;
    ASSERT_TRUE(WritePreviewScript(scene, 1, false, preview, ui));
    EXPECT_NE(Script().find("  scale  .1\r\n"), std::string::npos);
    preview.GridValue = 10000000;
    ASSERT_TRUE(WritePreviewScript(scene, 1, false, preview, ui));
    EXPECT_NE(Script().find("  scale  1000\r\n"), std::string::npos);
    preview.GridValue = 0;
    ASSERT_TRUE(WritePreviewScript(scene, 1, false, preview, ui));
    EXPECT_EQ(Script().find("plane {y, 0}"), std::string::npos);
}

// Each bad input adds one UI message, and the four are checked in the order they were raised.
TEST_F(PreviewScript, BadInputIsReportedNotWritten) {
    scene.Library[0].BBox = {0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(WritePreviewScript(scene, 1, false, preview, ui));
    EXPECT_FALSE(WritePreviewScript(scene, 7, false, preview, ui));
    // The height must be a whole number. The embedded line break and extra key are refused instead
    // of being written into the INI.
    preview.PreviewHeight = "300\r\nDisplay=Off";
    FakeLauncher launcher;
    MemorySettingsStore settings;
    settings.Set("Options", "POV-Path", "/bin/sh");
    RenderObjectPreview(scene, 2, false, options, preview, settings, launcher, ui);
    const auto messages = ui.Messages();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_NE(messages[0].find("bounding box"), std::string::npos);
    EXPECT_NE(messages[1].find("no library object 7"), std::string::npos);
    EXPECT_NE(messages[2].find("whole number"), std::string::npos);
    EXPECT_NE(messages[2].find("Module: CreatePOVIniFile"), std::string::npos);
    // With the INI refused in CreatePOVIniFile, StartPOVRay reports a missing file and the
    // launcher is never called.
    EXPECT_NE(messages[3].find("File not found"), std::string::npos);
    EXPECT_NE(messages[3].find("Module: StartPOVRay"), std::string::npos);
    EXPECT_EQ(launcher.starts(), 0);
}

} // namespace
} // namespace arbolith
