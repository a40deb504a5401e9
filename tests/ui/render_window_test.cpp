/*
 * Drives the Render window's two commands in a temporary home: creating a script, which may or may
 * not start POV-Ray, and sending every pass to the queue. The fixture seeds the starter materials
 * and working folders in its constructor. Each test then sets options, ticks boxes in frmRender or
 * edits the image size in frmParameters, clicks, and inspects the files written under Scenes and
 * Queue along with the messages the test Ui recorded. Scripts are named Arbolith for the full
 * render and Arbolith-R1 to Arbolith-R4 for the passes, and the existence of those files is the
 * main evidence. Tests that run POV-Ray wait on the recorded Ui calls, since the render finishes
 * asynchronously.
 */
#include "ui_fixture.h"

#include "core/working_folders.h"
#include "ui/frmImage.h"
#include "ui/frmParameters.h"
#include "ui/frmRender.h"
#include "ui/render_launcher.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>

namespace fs = std::filesystem;

namespace arbolith::testing {
namespace {

class RenderWindowTest : public UiFixture {
  protected:
    RenderWindowTest() {
        // The starter materials, which every scene script includes.
        (void)SeedProgramFolder(home.path().string(), ARBOLITH_DATA_DIR);
        CreateWorkingFolders(home.path().string());
    }

    frmRender& Render() {
        // Opens the window or brings it forward. Tests call Render() repeatedly and get the same
        // window each time.
        Main().ShowRenderWindow();
        return *Main().Render();
    }
    fs::path Scenes() const { return home.path() / "Scenes"; }
    fs::path Queue() const { return home.path() / "Queue"; }
    // Waits (processing events) until the Ui has been asked or told something.
    bool WaitForDialog() {
        return QTest::qWaitFor(
            [this] {
                for (const auto& call : ui.calls) {
                    if (call.kind == "ask" || call.kind == "message") return true;
                }
                return false;
            },
            60000);
    }
};

TEST_F(RenderWindowTest, CreateScriptWithoutAutoRenderWritesOnlyTheScript) {
    frmRender& render = Render();
    Find<QCheckBox>(render, "AutoRender")->setChecked(false);
    // ObjectsMask writes Arbolith-R2.pov. With AutoRender off, no INI is written, while the
    // heightfield is still exported.
    Find<QRadioButton>(render, "ObjectsMask")->setChecked(true);
    Find<QPushButton>(render, "RenderButton")->click();
    EXPECT_EQ(scene.CurrentRenderType, RenderType::ObjectsMask);
    EXPECT_TRUE(fs::exists(Scenes() / "Arbolith-R2.pov"));
    EXPECT_FALSE(fs::exists(Scenes() / "Arbolith-R2.ini"));
    EXPECT_TRUE(IsSet(scene.HeightfieldExported));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(RenderWindowTest, EnterInAFieldCreatesTheScript) {
    frmRender& render = Render();
    Find<QCheckBox>(render, "AutoRender")->setChecked(false);
    // Return in a check box creates the script just like the button does, and so does keypad Enter
    // on a radio button.
    QTest::keyClick(Find<QCheckBox>(render, "drawSky"), Qt::Key_Return);
    EXPECT_TRUE(fs::exists(Scenes() / "Arbolith.pov"));
    Find<QRadioButton>(render, "ObjectsMask")->setChecked(true);
    QTest::keyClick(Find<QRadioButton>(render, "ObjectsMask"), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(fs::exists(Scenes() / "Arbolith-R2.pov"));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(RenderWindowTest, EmptyPovRayPathWritesScriptAndIniThenWarns) {
    settings.Set("Options", "POV-Path", "");
    frmRender& render = Render();
    // SmallPreview scales 640 x 480 down to a width of 300, and the height follows the same ratio:
    // 480 · 300 / 640 = 225. The INI check pins the exact spacing of each line, including the two
    // spaces before 225.
    Find<QCheckBox>(render, "SmallPreview")->setChecked(true);
    Find<QLineEdit>(Main().Parameters(), "ImageWidth")->setText("640");
    Find<QLineEdit>(Main().Parameters(), "ImageHeight")->setText("480");
    Find<QPushButton>(render, "RenderButton")->click();
    EXPECT_TRUE(fs::exists(Scenes() / "Arbolith.pov"));
    const std::string ini = ReadFileBytes((Scenes() / "Arbolith.ini").string());
    // The INI lines end in CRLF, so each search includes the "\r\n" on both sides.
    EXPECT_NE(ini.find("\r\nWidth = 300\r\n"), std::string::npos);
    EXPECT_NE(ini.find("\r\nHeight =  225\r\n"), std::string::npos);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0],
              "Cannot find location of POV-Ray EXE file. Use Tools/Options to set correct path");
    EXPECT_EQ(ui.calls.back().icon, MessageIcon::Exclamation);
}

TEST_F(RenderWindowTest, SendAllToQueueWritesFourPassesOrNothingWhenTheQueueIsKept) {
    WriteFileBytes((Queue() / "old.ini").string(), "old");
    // Answering Cancel to the question about the existing queue leaves old.ini in place and writes
    // no pass at all.
    ui.answers.push_back(Answer::Cancel);
    frmRender& render = Render();
    Find<QPushButton>(render, "QueueButton")->click();
    EXPECT_TRUE(fs::exists(Queue() / "old.ini"));
    EXPECT_FALSE(fs::exists(Scenes() / "Arbolith-R1.pov"));

    // Answering Ok empties the queue first, then writes all four passes.
    ui.answers.push_back(Answer::Ok);
    Find<QPushButton>(render, "QueueButton")->click();
    EXPECT_FALSE(fs::exists(Queue() / "old.ini"));
    for (int pass = 1; pass <= 4; ++pass) {
        const std::string name = "Arbolith-R" + std::to_string(pass);
        EXPECT_TRUE(fs::exists(Scenes() / (name + ".pov"))) << name;
        EXPECT_TRUE(fs::exists(Queue() / (name + ".ini"))) << name;
    }
    // The last pass written remains the current render type.
    EXPECT_EQ(scene.CurrentRenderType, RenderType::FalseShadowsMask);
    ASSERT_FALSE(ui.Messages().empty());
    EXPECT_EQ(ui.Messages().back(),
              "POV-Ray INI files created in Queue folder:\r\r" + (Queue().string() + "/"));
    EXPECT_EQ(ui.calls.back().icon, MessageIcon::Information);
}

TEST_F(RenderWindowTest, AnAbortOfAnEarlierCommandDoesNotStopTheNextOne) {
    Find<QCheckBox>(Render(), "AutoRender")->setChecked(false);
    Find<QPushButton>(Render(), "RenderButton")->click();
    ASSERT_TRUE(fs::exists(Scenes() / "Arbolith.pov"));
    fs::remove(Scenes() / "Arbolith.pov");
    ui.Cancel(); // left over: heightfield and placement are current, nothing clears it
    // A cancel flag left over from earlier is still set, yet the Render button must write the
    // script again.
    Find<QPushButton>(Render(), "RenderButton")->click();
    EXPECT_TRUE(fs::exists(Scenes() / "Arbolith.pov"));
}

TEST_F(RenderWindowTest, SendAllToQueueStopsAtAPassThatCannotBeWritten) {
    // A directory with the script's name makes writing R2 fail. R1 is written before the failure,
    // and no later pass is.
    fs::create_directories(Scenes() / "Arbolith-R2.pov"); // the second pass cannot be written
    Find<QPushButton>(Render(), "QueueButton")->click();
    EXPECT_TRUE(fs::exists(Queue() / "Arbolith-R1.ini"));
    for (const char* name : {"Arbolith-R2.ini", "Arbolith-R3.ini", "Arbolith-R4.ini"}) {
        EXPECT_FALSE(fs::exists(Queue() / name)) << name;
    }
    ASSERT_FALSE(ui.Messages().empty());
    // No success message appears, and the last message names the script that could not be written.
    EXPECT_EQ(ui.Messages().back().find("POV-Ray INI files created"), std::string::npos);
    EXPECT_NE(ui.Messages().back().find("Scenes/Arbolith-R2"), std::string::npos)
        << ui.Messages().back();
}

TEST_F(RenderWindowTest, FinishedRenderOffersItsImageInAWindow) {
    const std::string povray = "/usr/bin/povray";
    // Runs only where a real POV-Ray is installed at that path.
    if (!fs::exists(povray)) GTEST_SKIP() << "povray is not installed";
    settings.Set("Options", "POV-Path", povray);
    frmRender& render = Render();
    Find<QCheckBox>(render, "drawObjects")->setChecked(false);
    Find<QLineEdit>(Main().Parameters(), "ImageWidth")->setText("40");
    Find<QLineEdit>(Main().Parameters(), "ImageHeight")->setText("30");
    // Answers Yes to the question whether to open the rendered image.
    ui.answers.push_back(Answer::Yes);
    Find<QPushButton>(render, "RenderButton")->click();
    ASSERT_TRUE(WaitForDialog());
    ASSERT_EQ(ui.calls.back().kind, "ask") << ui.calls.back().text;
    EXPECT_NE(ui.calls.back().text.find("Arbolith.tga"), std::string::npos);
    // The image opens in the active sub-window, and its size must equal the 40 x 30 typed into the
    // fields.
    auto* image = Main().MDIArea()->activeSubWindow()->findChild<frmImage*>();
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->HasImage());
    EXPECT_EQ(image->Image().size(), QSize(40, 30));
}

TEST_F(RenderWindowTest, FailedRenderShowsWhatPovRayReported) {
    // /bin/false exits with a failure at once and prints nothing.
    settings.Set("Options", "POV-Path", "/bin/false");
    Find<QPushButton>(Render(), "RenderButton")->click();
    ASSERT_TRUE(WaitForDialog());
    ASSERT_EQ(ui.calls.back().kind, "message");
    // rfind(..., 0) == 0 holds only when the text starts with that phrase.
    EXPECT_EQ(ui.calls.back().text.rfind("POV-Ray could not render ", 0), 0u);
    EXPECT_EQ(ui.calls.back().icon, MessageIcon::Exclamation);
}

TEST(PovRayErrorLines, KeepsTheLinesThatExplainTheFailure) {
    const std::string log = "Persistence of Vision(tm) Ray Tracer\n"
                            "INI option 'Buffer_Size' is no longer used and will result in an "
                            "error in future versions of POV-Ray.\n"
                            "Parsing...\n"
                            "File 'x.pov' line 3: Parse Error: Expected 'object', } found\n"
                            "Fatal error in parser: Cannot parse input.\n"
                            "Render failed\n";
    // Drops the banner, the deprecation warning and "Parsing...", keeps the lines from the first
    // error on, and joins them with "\r" with no trailing break.
    EXPECT_EQ(PovRayErrorLines(log),
              "File 'x.pov' line 3: Parse Error: Expected 'object', } found\r"
              "Fatal error in parser: Cannot parse input.\rRender failed");
    // The second argument keeps only the last lines: with 2, "a", "b", "c" yield "b\rc".
    EXPECT_EQ(PovRayErrorLines("a\nb\nc\n", 2), "b\rc");
    // Empty input yields empty output.
    EXPECT_EQ(PovRayErrorLines(""), "");
}

} // namespace
} // namespace arbolith::testing
