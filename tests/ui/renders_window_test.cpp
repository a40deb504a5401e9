// The Renders window driven by a stand-in for POV-Ray that prints POV-Ray's progress lines and
// ends as each test chooses.
#include "ui_fixture.h"

#include "core/working_folders.h"
#include "image/targa_file.h"
#include "ui/frmImage.h"
#include "ui/frmMerge.h"
#include "ui/frmParameters.h"
#include "ui/frmRender.h"
#include "ui/frmRenders.h"
#include "ui/frmRocks.h"
#include "ui/render_launcher.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace arbolith::testing {
namespace {

// A shell script standing in for POV-Ray. Environment variables named FAKE_POVRAY_* steer how it
// behaves.
const std::string kFakePovRay = std::string(ARBOLITH_FIXTURES_DIR) + "/fake-povray";

class RendersWindowTest : public UiFixture {
  protected:
    RendersWindowTest() {
        (void)SeedProgramFolder(home.path().string(), ARBOLITH_DATA_DIR);
        CreateWorkingFolders(home.path().string());
        settings.Set("Options", "POV-Path", kFakePovRay);
        // The stand-in is a shell script; the sandbox is tested with the real POV-Ray.
        settings.Set("Options", "Sandbox", "0");
        hold = home.File("release");
        ::setenv("FAKE_POVRAY_HOLD", hold.c_str(), 1);
        ::unsetenv("FAKE_POVRAY_EXIT");
    }
    // Environment variables are process-wide, so each one is removed to keep later tests from
    // inheriting it.
    ~RendersWindowTest() override {
        ::unsetenv("FAKE_POVRAY_HOLD");
        ::unsetenv("FAKE_POVRAY_EXIT");
        ::unsetenv("FAKE_POVRAY_PARSE_HOLD");
        ::unsetenv("FAKE_POVRAY_ARGS");
    }

    void Release() { WriteFileBytes(hold, "go"); }
    frmRenders& Renders() { return *Main().Renders(); }
    RenderLauncher& Launcher() { return *Main().Launcher(); }
    // A cell without an item reads as an empty QString.
    QString Cell(int row, int column) {
        auto* item = Find<QTableWidget>(Renders(), "RenderList")->item(row, column);
        return item ? item->text() : QString();
    }
    QString Phase(int row = 0) { return Cell(row, frmRenders::kPhase); }
    // Assumes the cell widget in the progress column is a QProgressBar; the cast does not check
    // it.
    QProgressBar* Bar(int row = 0) {
        return static_cast<QProgressBar*>(
            Find<QTableWidget>(Renders(), "RenderList")->cellWidget(row, frmRenders::kProgress));
    }
    QPushButton* Cancel(int row = 0) {
        return static_cast<QPushButton*>(
            Find<QTableWidget>(Renders(), "RenderList")->cellWidget(row, frmRenders::kCancel));
    }
    QString Status() { return Main().findChild<QLabel*>("RenderStatus")->text(); }
    // Polls for up to 20 seconds until the phase text of that row starts with the prefix.
    bool WaitForPhase(const QString& prefix, int row = 0) {
        return QTest::qWaitFor([&] { return Phase(row).startsWith(prefix); }, 20000);
    }
    // A 40 x 30 image with no objects keeps the generated script small.
    void StartRender() {
        Main().ShowRenderWindow();
        Find<QLineEdit>(Main().Parameters(), "ImageWidth")->setText("40");
        Find<QLineEdit>(Main().Parameters(), "ImageHeight")->setText("30");
        Find<QCheckBox>(Main().Render(), "drawObjects")->setChecked(false);
        Main().Render()->RenderButtonClick();
    }
    // A queued INI file the stand-in renders into Scenes/<stem>.tga.
    void Queue(const std::string& stem, const std::string& steering = "") {
        const std::string image = (home.path() / "Scenes" / (stem + ".tga")).string();
        WriteFileBytes((home.path() / "Queue" / (stem + ".ini")).string(),
                       "Output_File_Name=" + image + "\r\n" + steering);
    }

    std::string hold;
};

TEST_F(RendersWindowTest, FollowsARenderThroughParseTraceAndDone) {
    const std::string parsed = home.File("parsed");
    ::setenv("FAKE_POVRAY_PARSE_HOLD", parsed.c_str(), 1);
    StartRender();
    // The window opens by itself with the render in it.
    ASSERT_TRUE(Renders().isVisible());
    ASSERT_EQ(Find<QTableWidget>(Renders(), "RenderList")->rowCount(), 1);
    EXPECT_EQ(Cell(0, frmRenders::kRender), "Arbolith");
    ASSERT_TRUE(WaitForPhase("Parsing: 24000 tokens")) << Phase().toStdString();
    // A maximum of 0 turns the QProgressBar into a busy indicator.
    EXPECT_EQ(Bar()->maximum(), 0) << "a busy bar while parsing";
    EXPECT_EQ(Status(), "1 render running");
    WriteFileBytes(parsed, "go");
    ASSERT_TRUE(WaitForPhase("Tracing: 50%")) << Phase().toStdString();
    EXPECT_EQ(Bar()->value(), 50);
    EXPECT_TRUE(Cancel()->isEnabled());
    // Nothing asks about the image before the render is done.
    EXPECT_TRUE(ui.calls.empty() || ui.calls.back().kind != "ask");

    // Declines the offer to open the image once the render finishes.
    ui.answers.push_back(Answer::No);
    Release();
    ASSERT_TRUE(WaitForPhase("Done"));
    EXPECT_EQ(Bar()->value(), 100);
    EXPECT_FALSE(Cancel()->isEnabled());
    EXPECT_EQ(Status(), "");
    // Elapsed time shows as minutes and seconds, starting with "0:" for a render under a minute.
    EXPECT_EQ(Cell(0, frmRenders::kElapsed).left(2), "0:");
    // The finished render still offers its image.
    ASSERT_FALSE(ui.calls.empty());
    EXPECT_EQ(ui.calls.back().kind, "ask");
    EXPECT_NE(ui.calls.back().text.find("Arbolith.tga"), std::string::npos);

    Find<QPushButton>(Renders(), "ClearButton")->click();
    EXPECT_EQ(Find<QTableWidget>(Renders(), "RenderList")->rowCount(), 0);
}

TEST_F(RendersWindowTest, FailedRenderShowsPovRaysLinesAndCancelEndsOnlyItsProcess) {
    ::setenv("FAKE_POVRAY_EXIT", "1", 1);
    StartRender();
    ASSERT_TRUE(WaitForPhase("Failed")) << Phase().toStdString();
    ASSERT_EQ(ui.calls.back().kind, "message");
    EXPECT_NE(ui.calls.back().text.find("Parse Error: Expected 'object'"), std::string::npos)
        << ui.calls.back().text;

    ::setenv("FAKE_POVRAY_EXIT", "0", 1);
    // Two more renders fill rows 1 and 2; row 0 holds the failed one.
    StartRender();
    StartRender();
    ASSERT_EQ(Find<QTableWidget>(Renders(), "RenderList")->rowCount(), 3);
    ASSERT_TRUE(WaitForPhase("Tracing: 50%", 1));
    ASSERT_TRUE(WaitForPhase("Tracing: 50%", 2));
    EXPECT_EQ(Status(), "2 renders running");
    // Counts the calls so far, so the check below can tell whether the cancel added any.
    const std::size_t callsBefore = ui.calls.size();
    Cancel(1)->click();
    ASSERT_TRUE(WaitForPhase("Cancelled", 1));
    // The process ends asynchronously after the cancel, so the test waits for the running count to
    // drop to 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Launcher().RunningCount() == 1; }, 10000));
    EXPECT_FALSE(Cancel(1)->isEnabled());
    EXPECT_TRUE(Phase(2).startsWith("Tracing")) << "the other render goes on";
    EXPECT_EQ(ui.calls.size(), callsBefore) << "a cancelled render is not reported as failed";
    EXPECT_EQ(Status(), "1 render running");
    // Declines the image offer from row 2 once it finishes.
    ui.answers.push_back(Answer::No);
    Release();
    ASSERT_TRUE(WaitForPhase("Done", 2));
    EXPECT_EQ(Phase(1), "Cancelled");
}

TEST_F(RendersWindowTest, ACancelledRenderKeepsThePreviousImageAndLeavesNoStateFile) {
    const std::string image = home.File("Scenes/Arbolith.tga");
    const std::string state = home.File("Scenes/Arbolith.pov-state");
    // Simulates the image from an earlier finished render, which a cancel must leave untouched.
    WriteFileBytes(image, "the last finished image");
    StartRender();
    ASSERT_TRUE(WaitForPhase("Tracing: 50%")) << Phase().toStdString();
    EXPECT_TRUE(fs::exists(state)) << "the stand-in writes its state file as POV-Ray does";
    Cancel()->click();
    ASSERT_TRUE(WaitForPhase("Cancelled"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Launcher().RunningCount() == 0; }, 10000));
    // The cancel keeps the earlier image and deletes the state file.
    EXPECT_EQ(ReadFileBytes(image), "the last finished image");
    EXPECT_FALSE(fs::exists(state));

    // A render that finishes replaces the image and leaves nothing beside it.
    ui.answers.push_back(Answer::No);
    // Releases first, so the next render runs straight through to "Done".
    Release();
    StartRender();
    ASSERT_TRUE(WaitForPhase("Done", 1)) << Phase(1).toStdString();
    EXPECT_EQ(ReadFileBytes(image).size(), 30u); // the stand-in's 2 x 2 Targa
    // After a finished render, no ".pov-state" or ".previous" file remains in Scenes.
    for (const auto& entry : fs::directory_iterator(home.File("Scenes"))) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(".pov-state"), std::string::npos) << name;
        EXPECT_EQ(name.find(".previous"), std::string::npos) << name;
    }
}

// The object preview (here the one the rock generator renders) is a render like the others: it
// is listed, and a failure is reported with POV-Ray's lines, where it used to go unnoticed.
TEST_F(RendersWindowTest, ObjectPreviewsAreFollowedToo) {
    Main().Item("mnuBoulders")->trigger();
    frmRocks& rocks = *Main().Rocks();
    // With AutoPreview on, creating a boulder also renders its object preview.
    Find<QCheckBox>(rocks, "AutoPreview")->setChecked(true);
    Find<QLineEdit>(rocks, "bName")->setText("granite");
    ::setenv("FAKE_POVRAY_EXIT", "1", 1);
    Find<QPushButton>(rocks, "CreateBoulderButton")->click();
    ASSERT_TRUE(Renders().isVisible());
    ASSERT_EQ(Find<QTableWidget>(Renders(), "RenderList")->rowCount(), 1);
    // The object preview is listed under the name "ObjectPreview".
    EXPECT_EQ(Cell(0, frmRenders::kRender), "ObjectPreview");
    ASSERT_TRUE(WaitForPhase("Failed")) << Phase().toStdString();
    ASSERT_EQ(ui.calls.back().kind, "message");
    EXPECT_EQ(ui.calls.back().text.rfind("POV-Ray could not render ", 0), 0u)
        << ui.calls.back().text;
    EXPECT_NE(ui.calls.back().text.find("ObjectPreview.tga"), std::string::npos);
    EXPECT_NE(ui.calls.back().text.find("Parse Error: Expected 'object'"), std::string::npos);

    // A preview that renders needs no words: POV-Ray has shown it.
    ::setenv("FAKE_POVRAY_EXIT", "0", 1);
    Find<QLineEdit>(rocks, "bName")->setText("basalt");
    // The second boulder's preview takes row 1.
    Find<QPushButton>(rocks, "CreateBoulderButton")->click();
    ASSERT_EQ(Find<QTableWidget>(Renders(), "RenderList")->rowCount(), 2);
    const std::size_t callsBefore = ui.calls.size();
    Release();
    ASSERT_TRUE(WaitForPhase("Done", 1)) << Phase(1).toStdString();
    // A successful preview adds no Ui call at all.
    EXPECT_EQ(ui.calls.size(), callsBefore);
}

// Every object preview writes the same ObjectPreview files: a second one stops the first, says
// so, and is then the only POV-Ray writing them.
TEST_F(RendersWindowTest, ASecondObjectPreviewStopsTheFirst) {
    Main().Item("mnuBoulders")->trigger();
    frmRocks& rocks = *Main().Rocks();
    Find<QCheckBox>(rocks, "AutoPreview")->setChecked(true);
    Find<QLineEdit>(rocks, "bName")->setText("granite");
    Find<QPushButton>(rocks, "CreateBoulderButton")->click();
    ASSERT_TRUE(WaitForPhase("Tracing", 0)) << Phase(0).toStdString();
    ui.calls.clear();
    Find<QLineEdit>(rocks, "bName")->setText("basalt");
    Find<QPushButton>(rocks, "CreateBoulderButton")->click();
    // The first preview is stopped while the click is handled, so its phase is checked without
    // waiting.
    EXPECT_TRUE(Phase(0).startsWith("Cancelled")) << Phase(0).toStdString();
    ASSERT_EQ(Find<QTableWidget>(Renders(), "RenderList")->rowCount(), 2);
    // Only the new preview's process is still running.
    EXPECT_EQ(Launcher().RunningCount(), 1);
    const auto messages = ui.Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "The object preview that was still rendering has been stopped; "
                                "the new one takes its place.");
    Release();
    ASSERT_TRUE(WaitForPhase("Done", 1)) << Phase(1).toStdString();

    // One that has ended is left alone, without a word.
    ui.calls.clear();
    Find<QLineEdit>(rocks, "bName")->setText("slate");
    Find<QPushButton>(rocks, "CreateBoulderButton")->click();
    ASSERT_TRUE(WaitForPhase("Done", 2)) << Phase(2).toStdString();
    // No message about stopping is shown once the earlier preview has already finished.
    for (const auto& message : ui.Messages()) EXPECT_EQ(message.find("stopped"), std::string::npos);
}

TEST_F(RendersWindowTest, QueueRendersTwoAtATimeMovesFinishedFilesAndOffersTheMerge) {
    Release(); // no render waits
    for (const char* pass : {"Arbolith-R1", "Arbolith-R2", "Arbolith-R3", "Arbolith-R4"})
        Queue(pass, "; fake-delay=0.05\r\n");
    Queue("Broken", "; fake-exit=1\r\n");
    // The Terragen background of the same 2 x 2 size.
    {
        std::ofstream background(home.path() / "Scenes" / "Arbolith-R0.tga", std::ios::binary);
        PutFileImageSize(background, 2, 2, kTargaTopLeft);
        const PixelBGR pixels[4] = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {1, 2, 3}};
        WritePixelRow(background, pixels, 4);
    }
    Find<QCheckBox>(Main().Merge(), "TGbmp")->setChecked(false);
    Main().ShowRendersWindow();
    // Allows two renders at once; the value is stored under Options/RenderProcesses.
    Find<QSpinBox>(Renders(), "Processes")->setValue(2);
    int most = 0;
    // Wraps onChanged to record the peak running count, then calls the original handler, which is
    // captured by value so it is not lost.
    Launcher().onChanged = [this, &most, changed = Launcher().onChanged] {
        most = std::max(most, Launcher().RunningCount());
        changed();
    };
    // Answers Yes when asked to merge the four passes.
    ui.answers.push_back(Answer::Yes); // merge the four passes
    Find<QPushButton>(Main().Render(), "RenderQueueButton")->click();
    // Waits up to 30 seconds for the merged image window, and collects every Ui call so a timeout
    // prints them all.
    const bool shown =
        QTest::qWaitFor([&] { return Main().findChild<frmImage*>() != nullptr; }, 30000);
    std::string said;
    for (const auto& call : ui.calls) said += call.kind + ": " + call.text + "\n";
    ASSERT_TRUE(shown) << said;

    // A peak of exactly 2 means the limit held and two renders did overlap.
    EXPECT_EQ(most, 2);
    EXPECT_EQ(settings.Get("Options", "RenderProcesses", ""), "2");
    EXPECT_EQ(Find<QTableWidget>(Renders(), "RenderList")->rowCount(), 5);
    for (const char* name :
         {"Arbolith-R1.ini", "Arbolith-R2.ini", "Arbolith-R3.ini", "Arbolith-R4.ini"}) {
        EXPECT_TRUE(fs::exists(home.path() / "Queue" / "done" / name)) << name;
        EXPECT_FALSE(fs::exists(home.path() / "Queue" / name)) << name;
    }
    // The failed INI stays in the queue, while finished ones move to done.
    EXPECT_TRUE(fs::exists(home.path() / "Queue" / "Broken.ini"));
    // The failure was reported with POV-Ray's words, then the merge was offered.
    std::string failure, offer;
    for (const auto& call : ui.calls) {
        if (call.kind == "message" && call.text.find("Broken.ini") != std::string::npos)
            failure = call.text;
        if (call.kind == "ask" && call.text.find("four passes") != std::string::npos)
            offer = call.text;
    }
    EXPECT_NE(failure.find("stay in the queue"), std::string::npos) << failure;
    EXPECT_NE(failure.find("Parse Error"), std::string::npos) << failure;
    EXPECT_NE(offer.find("Arbolith"), std::string::npos);
    // The merge writes its result as Arbolith-Final.tga.
    EXPECT_TRUE(fs::exists(home.path() / "Scenes" / "Arbolith-Final.tga"));
}

TEST_F(RendersWindowTest, QueueRendersWithoutDisplayReportsACancelAsCancelledAndOpensImages) {
    const std::string arguments = home.File("arguments");
    ::setenv("FAKE_POVRAY_ARGS", arguments.c_str(), 1);
    Queue("Held");
    Main().ShowRendersWindow();
    Find<QSpinBox>(Renders(), "Processes")->setValue(1);
    Find<QPushButton>(Renders(), "RenderQueueButton")->click();
    ASSERT_TRUE(WaitForPhase("Tracing: 50%")) << Phase().toStdString();
    const std::string given = ReadFileBytes(arguments);
    // "-D" follows the INI name: the display is switched off on the command line rather than in
    // the INI file.
    EXPECT_NE(given.find("Held.ini\n-D\n"), std::string::npos) << "no display window: " << given;
    EXPECT_EQ(ReadFileBytes((home.path() / "Queue" / "Held.ini").string()).find("Display"),
              std::string::npos)
        << "the INI file stays as written";

    Cancel()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui.Messages().empty(); }, 20000));
    const std::string said = ui.Messages().back();
    // The message starts with the cancelled wording and does not mention a failure.
    EXPECT_EQ(said.rfind("These renders were cancelled and stay in the queue:", 0), 0u) << said;
    EXPECT_NE(said.find("Held.ini"), std::string::npos) << said;
    EXPECT_EQ(said.find("failed"), std::string::npos) << said;
    EXPECT_TRUE(fs::exists(home.path() / "Queue" / "Held.ini"));

    // A finished render opens its image on a double-click; the cancelled one has none to open.
    Release();
    // Removes Held so the next run renders only Rendered, which takes row 1.
    fs::remove(home.path() / "Queue" / "Held.ini");
    Queue("Rendered");
    Find<QPushButton>(Renders(), "RenderQueueButton")->click();
    ASSERT_TRUE(WaitForPhase("Done", 1)) << Phase(1).toStdString();
    // Row 0 was cancelled, so a double-click opens no image window.
    Renders().RowDoubleClicked(0);
    EXPECT_EQ(Main().findChild<frmImage*>(), nullptr);
    Renders().RowDoubleClicked(1);
    const frmImage* image = Main().findChild<frmImage*>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->ImagePath(), (home.path() / "Scenes" / "Rendered.tga").string());
}

TEST_F(RendersWindowTest, EmptyQueueSaysSo) {
    Main().ShowRendersWindow();
    Find<QPushButton>(Renders(), "RenderQueueButton")->click();
    ASSERT_FALSE(ui.Messages().empty());
    EXPECT_EQ(ui.Messages().back(), "The queue holds no INI files to render.");
    EXPECT_EQ(Find<QTableWidget>(Renders(), "RenderList")->rowCount(), 0);
}

} // namespace
} // namespace arbolith::testing
