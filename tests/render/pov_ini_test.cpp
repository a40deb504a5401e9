/*
 * Tests CreatePOVIniFile, which writes the POV-Ray ini file for a render pass, using a small scene
 * in a temporary program folder. In the calls below, the second argument true sends the file to
 * Queue, the third is the frame number with -1 for none, and the fourth true also appends lines to
 * a batch file. The tests compare a still pass with a golden file, check a queued frame's settings
 * and names, show that the background pass differs only in its -R0 name, follow the batch file
 * through ClearQueue, and check refused program folders.
 */
#include "core/paths.h"
#include "core/settings_store.h"
#include "render/pov_ini.h"
#include "render/render_queue.h"
#include "render_fixture.h"
#include "scripted_ui.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace arbolith {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;

class PovIni : public ::testing::Test {
  protected:
    // Each test gets a fresh scene and a saved POV-Ray path; the batch test replaces that path
    // with a file that exists.
    void SetUp() override {
        testing::MakeSmallScene(scene, home);
        settings.Set("Options", "POV-Path", "/usr/bin/povray");
    }
    TempFolder folder;
    std::string home = folder.path().string();
    SceneState scene;
    RenderOptions options;
    MemorySettingsStore settings;
    ScriptedUi ui;
};

TEST_F(PovIni, StillPassMatchesGolden) {
    ASSERT_TRUE(CreatePOVIniFile(scene, false, -1, false, options, settings, ui));
    // CompareWithGolden returns an empty string when the file matches, so any difference shows up
    // as the failure text.
    EXPECT_EQ(testing::CompareWithGolden(testing::ReadWithHome(home + "/Scenes/Arbolith.ini", home),
                                         "render/Arbolith.ini"),
              "");
}

TEST_F(PovIni, SmallPreviewAndAnimationFrameLines) {
    options.SmallPreview = true;
    options.AntiAliasing = true;
    options.MosaicDisplay = false;
    scene.CurrentRenderType = RenderType::ObjectsMask;
    ASSERT_TRUE(CreatePOVIniFile(scene, true, 12, false, options, settings, ui));
    // The ObjectsMask render type gives -R2 in the name, and frame 12 is written as 0012.
    const std::string path = home + "/Queue/Arbolith-R2-0012.ini";
    EXPECT_EQ(IniFilePath(scene, true, 12), path);
    const std::string text = testing::ReadFileBytes(path);
    // Lines end in CR LF and are searched together with the line ends around them, so a value
    // cannot match as part of a longer line. The small preview gives 300 by 225.
    for (const char* line :
         {"\r\nWidth = 300\r\n", "\r\nHeight =  225\r\n", "\r\nAntialias = On\r\n",
          "\r\nAntialias_Depth = 2\r\n", "\r\nAntialias_Threshold = 0.4\r\n",
          "\r\nPreview_Start_Size = 1\r\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    // Queued jobs still read their script from, and write their image to, the Scenes folder.
    EXPECT_NE(text.find("Input_File_Name=" + home + "/Scenes/Arbolith-R2-0012.pov\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Output_File_Name=" + home + "/Scenes/Arbolith-R2-0012.tga\r\n"),
              std::string::npos);
}

TEST_F(PovIni, BackgroundPassDiffersFromTheOtherPassesOnlyInItsName) {
    // The background is merged pixel for pixel with the other passes: the same size and settings,
    // files named "-R0" where the merge looks for them.
    options.SmallPreview = true;
    for (const std::int32_t frame : {-1, 7}) {
        SCOPED_TRACE(frame);
        scene.CurrentRenderType = RenderType::WholeScene;
        ASSERT_TRUE(CreatePOVIniFile(scene, true, frame, false, options, settings, ui));
        std::string expected = testing::ReadFileBytes(IniFilePath(scene, true, frame));
        // Every -R1 in the whole-scene file becomes -R0. The search resumes at the same position,
        // where the new -R0 no longer matches.
        for (std::size_t at = expected.find("-R1"); at != std::string::npos;
             at = expected.find("-R1", at))
            expected.replace(at, 3, "-R0");
        scene.CurrentRenderType = RenderType::Background;
        ASSERT_TRUE(CreatePOVIniFile(scene, true, frame, false, options, settings, ui));
        const std::string path = IniFilePath(scene, true, frame);
        // A still has no frame suffix, while frame 7 is written as 0007.
        EXPECT_EQ(path,
                  home + (frame < 0 ? "/Queue/Arbolith-R0.ini" : "/Queue/Arbolith-R0-0007.ini"));
        EXPECT_EQ(testing::ReadFileBytes(path), expected);
    }
}

TEST_F(PovIni, BatchFileCollectsFramesAndSurvivesClearingTheQueue) {
    std::filesystem::create_directories(home + "/bin");
    const std::string pov = home + "/bin/povray";
    testing::WriteFileBytes(pov, "");
    // The POV path now names a file that exists, and the batch lines quote it as written.
    settings.Set("Options", "POV-Path", pov);
    ASSERT_TRUE(CreatePOVIniFile(scene, true, 1, true, options, settings, ui));
    ASSERT_TRUE(CreatePOVIniFile(scene, true, 2, true, options, settings, ui));
    // Each call with the batch flag appends an ECHO line and a START line for its frame, in the
    // order the frames were written.
    const std::string expected =
        "ECHO Rendering frame: 1\r\nSTART /W /R " + pov + " /EXIT /RENDER " + home +
        "/Queue/Arbolith-0001.ini\r\nECHO Rendering frame: 2\r\nSTART /W /R " + pov +
        " /EXIT /RENDER " + home + "/Queue/Arbolith-0002.ini\r\n";
    EXPECT_EQ(testing::ReadFileBytes(BatchFilePath(scene)), expected);

    testing::WriteFileBytes(home + "/Queue/Start.txt", "x");
    // With Start.txt in the queue, ClearQueue asks first. Cancel returns false and deletes
    // nothing, while Ok deletes the ini files and Start.txt but keeps the batch file.
    ui.answers = {Answer::Cancel};
    EXPECT_FALSE(ClearQueue(scene, ui));
    EXPECT_TRUE(std::filesystem::exists(home + "/Queue/Arbolith-0001.ini"));
    ui.answers = {Answer::Ok};
    EXPECT_TRUE(ClearQueue(scene, ui));
    EXPECT_FALSE(std::filesystem::exists(home + "/Queue/Arbolith-0001.ini"));
    EXPECT_FALSE(std::filesystem::exists(home + "/Queue/Start.txt"));
    EXPECT_EQ(testing::ReadFileBytes(BatchFilePath(scene)), expected);
    const std::size_t callsBefore = ui.calls.size();
    ui.answers = {Answer::Cancel};
    // Once the queue is empty, ClearQueue returns true without any UI call, so the queued Cancel
    // is never read.
    EXPECT_TRUE(ClearQueue(scene, ui));
    EXPECT_EQ(ui.calls.size(), callsBefore) << "an empty queue is cleared without asking";
}

TEST_F(PovIni, EmptyPovPathWritesNoBatchLines) {
    settings.Set("Options", "POV-Path", "");
    // An empty POV path still lets the ini be written but creates no batch file.
    ASSERT_TRUE(CreatePOVIniFile(scene, true, 3, true, options, settings, ui));
    EXPECT_FALSE(std::filesystem::exists(BatchFilePath(scene)));
}

TEST_F(PovIni, RefusesPathsPovRayWouldMisread) {
    // A semicolon, a double quote or non-ASCII bytes in the program folder make CreatePOVIniFile
    // fail with exactly one message, naming the module and the folder.
    for (const char* bad : {"/tmp/semi;colon", "/tmp/quo\"te", "/tmp/caf\xC3\xA9"}) {
        scene.ProgramFolder = bad;
        ScriptedUi caseUi;
        EXPECT_FALSE(CreatePOVIniFile(scene, false, -1, false, options, settings, caseUi));
        ASSERT_EQ(caseUi.Messages().size(), 1u);
        EXPECT_NE(caseUi.Messages()[0].find("Module: CreatePOVIniFile"), std::string::npos);
        EXPECT_NE(caseUi.Messages()[0].find(bad), std::string::npos);
    }
}

} // namespace
} // namespace arbolith
