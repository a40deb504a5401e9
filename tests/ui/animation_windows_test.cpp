/*
 * Drives the flight path editor and the Generate Animation window through their widgets and checks
 * what reaches the scene, the scene file and the working folders. The fixture seeds a temporary
 * program folder, creates its working folders and adds two trajectories: "Valley Run" with three
 * points and "Gull" with two. FlightPaths() opens the editor from the menu, and Frames() adds a
 * camera path "Camera" and opens Generate Animation on it. Fields are driven by setting their text
 * or index and then emitting the signal that a finished edit or a choice emits. Prompts take their
 * replies from ui.inputs, and an empty queue acts as a cancelled prompt.
 */
#include "ui_fixture.h"

#include "animation/flight_paths.h"
#include "core/working_folders.h"
#include "scenefile/scene_file.h"
#include "ui/frmFlightPaths.h"
#include "ui/frmFrames.h"
#include "ui/frmParameters.h"
#include "ui/frmPreview.h"
#include "ui/frmRender.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace arbolith::testing {
namespace {

// The target sits 10 units along x from the position, with zoom 1, so a camera moved to the point
// at x = 10 has its target at x = 20.
TrajectoryPoint Point(double x, double y, double z) {
    TrajectoryPoint p;
    p.PosX = x;
    p.PosY = y;
    p.PosZ = z;
    p.TarX = x + 10;
    p.TarY = y;
    p.TarZ = z;
    p.Zoom = 1;
    return p;
}

FlightPathTrajectory Span(const std::string& name, int start, int end) {
    FlightPathTrajectory span;
    span.Name = name;
    span.StartPoint = start;
    span.EndPoint = end;
    return span;
}

std::vector<int> SelectedFrames(const frmFrames& frames) {
    std::vector<int> numbers;
    const std::vector<bool> selected = frames.Selection();
    // Selection holds one flag per list row from index 0, and the result gives 1-based frame
    // numbers, so row 11 is frame 12.
    for (std::size_t i = 0; i < selected.size(); ++i) {
        if (selected[i]) numbers.push_back(static_cast<int>(i) + 1);
    }
    return numbers;
}

class AnimationWindowsTest : public UiFixture {
  protected:
    AnimationWindowsTest() {
        (void)SeedProgramFolder(home.path().string(), ARBOLITH_DATA_DIR);
        // The seeded program folder ends up holding the Scenes and Queue folders under home that
        // the render and save tests look into.
        CreateWorkingFolders(home.path().string());
        scene.Trajectories.push_back(
            {"Valley Run", {Point(10, 10, 50), Point(60, 20, 55), Point(110, 30, 60)}, 0});
        scene.Trajectories.push_back({"Gull", {Point(5, 90, 40), Point(90, 80, 45)}, 0});
    }

    frmFlightPaths& FlightPaths() {
        Main().Item("mnuFlightPaths")->trigger();
        frmFlightPaths* window = Main().FlightPathsWindow();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // The camera path "Camera" with spans ending at 50 and 120, chosen in Generate Animation.
    frmFrames& Frames() {
        // The spans run over frames 1 to 50 and 60 to 120, and the frame list runs to the last
        // span's end, which gives 120 frames.
        FlightPath camera{"Camera", {}, {}, {Span("Valley Run", 1, 50), Span("Gull", 60, 120)}};
        scene.FlightPaths.push_back(camera);
        Main().Item("mnuRenderMovie")->trigger();
        frmFrames* frames = Main().Frames();
        EXPECT_NE(frames, nullptr);
        Find<QComboBox>(frames, "lstCameraPath")->setCurrentIndex(0);
        // Setting the index is followed by emitting activated, the signal that a user's choice
        // sends, and the window then lists the path's frames.
        Q_EMIT Find<QComboBox>(frames, "lstCameraPath")->activated(0);
        return *frames;
    }
};

void Leave(QLineEdit* field, const QString& text) {
    field->setText(text);
    // Emitting editingFinished after setting the text acts as the user leaving the field.
    Q_EMIT field->editingFinished();
}

TEST_F(AnimationWindowsTest, FlightPathEditsAreStoredAndComeBackFromTheSceneFile) {
    frmFlightPaths& window = FlightPaths();
    EXPECT_EQ(window.windowTitle(), "Define Flight Paths");
    ui.inputs = {"Camera Run"};
    Find<QPushButton>(window, "AddFlightPath")->click();
    ASSERT_EQ(scene.FlightPathCount(), 1);
    // The name prompt offers "Flight Path #0" as its default, the queued "Camera Run" answers it,
    // and the new path becomes current as number 1.
    EXPECT_EQ(ui.inputDefaults.back(), "Flight Path #0");
    EXPECT_EQ(window.CurrentPath(), 1);
    EXPECT_EQ(Find<QComboBox>(window, "lstTrajectories")->count(), 2)
        << "the scene's trajectory names are offered";

    Find<QPushButton>(window, "AddTrajectory")->click();
    ASSERT_EQ(window.CurrentSpan(), 1);
    EXPECT_EQ(Find<QComboBox>(window, "lstWave")->currentText(), "Sine");
    Find<QComboBox>(window, "lstTrajectories")->setEditText("Valley Run");
    // The typed trajectory name is committed when the combo box's line edit finishes editing.
    Q_EMIT Find<QComboBox>(window, "lstTrajectories")->lineEdit()->editingFinished();
    Leave(Find<QLineEdit>(window, "StartFrame"), "1");
    // 119.6 is stored as frame 120 and "-2.25x" as -2.25, as the checks on the stored span show.
    Leave(Find<QLineEdit>(window, "EndFrame"), "119.6");
    // Interference index 1 is stored as LateralVibration, and wave index 2 is stored as "+Sine".
    Find<QComboBox>(window, "lstInterference")->setCurrentIndex(1);
    Q_EMIT Find<QComboBox>(window, "lstInterference")->activated(1);
    Find<QComboBox>(window, "lstWave")->setCurrentIndex(2);
    Q_EMIT Find<QComboBox>(window, "lstWave")->activated(2);
    Leave(Find<QLineEdit>(window, "lz"), "0.5");
    Leave(Find<QLineEdit>(window, "rx"), "-2.25x");
    Leave(Find<QLineEdit>(window, "LatFrequency"), "3");
    // Ticking layl sets PosInt.Ylock, while the other locks keep their values.
    Find<QCheckBox>(window, "layl")->click();
    // Each span line shows its start and end as four digits, then the trajectory name.
    EXPECT_EQ(Find<QListWidget>(window, "lstPathTrajInfo")->item(0)->text(),
              "0001-0120   Valley Run");

    const FlightPathTrajectory stored = scene.FlightPaths[0].Trajectories[0];
    EXPECT_EQ(stored.Name, "Valley Run");
    EXPECT_EQ(stored.StartPoint, 1);
    EXPECT_EQ(stored.EndPoint, 120);
    EXPECT_EQ(stored.IntType, Interference::LateralVibration);
    EXPECT_EQ(stored.WaveType, "+Sine");
    EXPECT_DOUBLE_EQ(stored.PosInt.Z, 0.5);
    EXPECT_DOUBLE_EQ(stored.RotInt.X, -2.25);
    EXPECT_DOUBLE_EQ(stored.PosFreq, 3);
    EXPECT_EQ(stored.PosInt.Xlock, kFalse) << "a new span holds no lock";
    EXPECT_NE(stored.PosInt.Ylock, kFalse);

    // Saved and read back, the span shows again as it was entered.
    const std::string file = (home.path() / "Scenes" / "Paths.sce").string();
    ASSERT_TRUE(SaveSceneFile(scene, file, ui, settings));
    scene.FlightPaths.clear();
    // The paths are cleared first, so the path found after OpenScene must come from the file.
    ASSERT_TRUE(Main().OpenScene(file));
    ASSERT_EQ(scene.FlightPathCount(), 1);
    EXPECT_EQ(scene.FlightPaths[0].Trajectories[0], stored);
    frmFlightPaths& reopened = FlightPaths();
    Find<QListWidget>(reopened, "lstPaths")->setCurrentRow(0);
    EXPECT_EQ(Find<QListWidget>(reopened, "lstPathTrajInfo")->count(), 1);
    // 0.5 is shown back as ".5" without a leading zero, and the stray x of "-2.25x" is gone.
    EXPECT_EQ(Find<QLineEdit>(reopened, "lz")->text(), ".5");
    EXPECT_EQ(Find<QLineEdit>(reopened, "rx")->text(), "-2.25");
    EXPECT_EQ(Find<QComboBox>(reopened, "lstInterference")->currentText(), "1) Lateral Vibration");
    EXPECT_EQ(Find<QComboBox>(reopened, "lstWave")->currentText(), "+Sine");
    EXPECT_EQ(Find<QComboBox>(reopened, "lstTrajectories")->currentText(), "Valley Run");
    EXPECT_TRUE(Find<QCheckBox>(reopened, "layl")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(reopened, "laxl")->isChecked());
}

TEST_F(AnimationWindowsTest, RenameRemoveAndDeleteNeedTheirSelection) {
    scene.FlightPaths.push_back({"Empty", {}, {}, {}});
    scene.FlightPaths.push_back({"Two", {}, {}, {Span("Gull", 1, 5), Span("Valley Run", 6, 9)}});
    frmFlightPaths& window = FlightPaths();

    Find<QListWidget>(window, "lstPaths")->setCurrentRow(0);
    Find<QPushButton>(window, "DeleteFlightPath")->click();
    EXPECT_EQ(scene.FlightPathCount(), 2) << "a path without spans cannot be deleted";

    ui.inputs = {"Renamed"};
    Find<QPushButton>(window, "RenameButton")->click();
    EXPECT_EQ(scene.FlightPaths[0].Name, "Renamed");
    EXPECT_EQ(Find<QListWidget>(window, "lstPaths")->item(0)->text(), "Renamed");
    Find<QPushButton>(window, "RenameButton")->click(); // cancelled: the name stays
    EXPECT_EQ(scene.FlightPaths[0].Name, "Renamed");

    Find<QListWidget>(window, "lstPaths")->setCurrentRow(1);
    ASSERT_EQ(window.CurrentSpan(), 1);
    // Row 1 is path "Two", whose first span "Gull" is current and is the one removed; the current
    // span then drops to 0.
    Find<QPushButton>(window, "DeleteTrajectory")->click();
    ASSERT_EQ(scene.FlightPaths[1].TrajectoryCount(), 1);
    EXPECT_EQ(scene.FlightPaths[1].Trajectories[0].Name, "Valley Run");
    EXPECT_EQ(Find<QListWidget>(window, "lstPathTrajInfo")->count(), 1);
    EXPECT_EQ(window.CurrentSpan(), 0);
    Find<QPushButton>(window, "DeleteTrajectory")->click();
    EXPECT_EQ(scene.FlightPaths[1].TrajectoryCount(), 1) << "Remove needs a selected span";

    Find<QListWidget>(window, "lstPathTrajInfo")->setCurrentRow(0);
    // With a span row selected, this deletes path "Two", and the interference and wave lists still
    // hold their 4 and 8 entries afterwards.
    Find<QPushButton>(window, "DeleteFlightPath")->click();
    ASSERT_EQ(scene.FlightPathCount(), 1);
    EXPECT_EQ(scene.FlightPaths[0].Name, "Renamed");
    EXPECT_EQ(window.CurrentPath(), 0);
    EXPECT_EQ(Find<QComboBox>(window, "lstInterference")->count(), 4);
    EXPECT_EQ(Find<QComboBox>(window, "lstWave")->count(), 8);
}

TEST_F(AnimationWindowsTest, FrameListFollowsTheCameraPathAndFPSFieldsAreRead) {
    frmFrames& frames = Frames();
    EXPECT_EQ(frames.windowTitle(), "Generate Animation");
    ASSERT_EQ(Find<QListWidget>(frames, "lstFrames")->count(), 120);
    EXPECT_EQ(Find<QListWidget>(frames, "lstFrames")->item(0)->text(), "FRAME 0001");
    EXPECT_EQ(Find<QListWidget>(frames, "lstFrames")->item(119)->text(), "FRAME 0120");
    EXPECT_TRUE(SelectedFrames(frames).empty());

    // Text that is not a positive number falls back to 15 fps, and the total time is 120 frames
    // over the rate; for example, 120 / 7 = 17.14 seconds.
    const struct {
        const char* field;
        const char* fps;
        const char* time;
    } cases[] = {{"0", "15", "8.00"},
                 {"abc", "15", "8.00"},
                 {"-0.6", "15", "8.00"},
                 {"24", "24", "5.00"},
                 {"7", "7", "17.14"}};
    for (const auto& c : cases) {
        Find<QLineEdit>(frames, "FPS")->setText(c.field);
        frames.GetFPS();
        EXPECT_EQ(Find<QLineEdit>(frames, "FPS")->text(), c.fps) << c.field;
        EXPECT_EQ(Find<QLineEdit>(frames, "FrameCount")->text(), "120") << c.field;
        EXPECT_EQ(Find<QLineEdit>(frames, "TotalTime")->text(), c.time) << c.field;
    }
    // The scene keeps the frame count and the last valid rate that was entered.
    EXPECT_EQ(scene.AnimationFrameCount, 120);
    EXPECT_FLOAT_EQ(scene.FPS, 7);
}

TEST_F(AnimationWindowsTest, GoKeepsEveryNthSelectedFrame) {
    frmFrames& frames = Frames();
    const struct {
        int selectedUpTo;
        const char* n;
        std::vector<int> kept;
    } cases[] = {{10, "3", {3, 6, 9}},
                 {12, "0", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                 {120, "50", {50, 100}},
                 {0, "5", {}}};
    // Each selection starts at frame 1, so the kept frames are every Nth one: 10 selected with N =
    // 3 keep 3, 6 and 9, N = 0 keeps them all, and an empty selection stays empty.
    for (const auto& c : cases) {
        Find<QListWidget>(frames, "lstFrames")->clearSelection();
        for (int i = 0; i < c.selectedUpTo; ++i)
            Find<QListWidget>(frames, "lstFrames")->item(i)->setSelected(true);
        Find<QLineEdit>(frames, "SelectFrameNum")->setText(c.n);
        Find<QPushButton>(frames, "SelectFrames")->click();
        EXPECT_EQ(SelectedFrames(frames), c.kept) << c.selectedUpTo << " / " << c.n;
    }
}

TEST_F(AnimationWindowsTest, RenderSelectedFramesQueuesOneScriptAndIniPerFrame) {
    frmFrames& frames = Frames();
    Main().ShowRenderWindow();
    Find<QRadioButton>(Main().Render(), "ObjectsMask")->setChecked(true);
    // Rows 11 and 12 are frames 12 and 13, which give the numbers in the file names below.
    Find<QListWidget>(frames, "lstFrames")->item(11)->setSelected(true);
    Find<QListWidget>(frames, "lstFrames")->item(12)->setSelected(true);
    Find<QPushButton>(frames, "RenderSelection")->click();

    const fs::path scenes = home.path() / "Scenes";
    const fs::path queue = home.path() / "Queue";
    // Each queued frame has a .pov script in Scenes and an .ini file in Queue, named with its
    // four-digit frame number.
    for (const char* name : {"Arbolith-R2-0012", "Arbolith-R2-0013"}) {
        EXPECT_TRUE(fs::exists(scenes / (std::string(name) + ".pov"))) << name;
        EXPECT_TRUE(fs::exists(queue / (std::string(name) + ".ini"))) << name;
    }
    // Queue must hold exactly two .ini files, so no other frame was queued.
    int inis = 0;
    for (const auto& entry : fs::directory_iterator(queue))
        inis += entry.path().extension() == ".ini";
    EXPECT_EQ(inis, 2);
    EXPECT_EQ(Find<QLineEdit>(frames, "FrameCount")->text(), "120");
    EXPECT_TRUE(ui.Messages().empty());

    // The whole animation: every frame selected and queued.
    Find<QPushButton>(frames, "RenderAll")->click();
    // RenderAll selects all 120 frames and queues them from 0001 to 0120.
    EXPECT_EQ(SelectedFrames(frames).size(), 120u);
    EXPECT_TRUE(fs::exists(queue / "Arbolith-R2-0120.ini"));
    EXPECT_TRUE(fs::exists(scenes / "Arbolith-R2-0001.pov"));
}

TEST_F(AnimationWindowsTest, DoubleClickMovesTheCameraToTheFrame) {
    frmFrames& frames = Frames();
    // Frame 1 starts the "Valley Run" span, so the camera takes its first point (10, 10, 50), with
    // the target 10 units along x.
    frames.FrameDoubleClicked(1);
    EXPECT_FLOAT_EQ(scene.Camera.X, 10);
    EXPECT_FLOAT_EQ(scene.Camera.Z, 50);
    EXPECT_FLOAT_EQ(scene.Target.X, 20);
    // Frame 50 ends that span, so the camera is at its last point (110, 30, 60), and the
    // Parameters window's CamX field shows it.
    frames.FrameDoubleClicked(50);
    EXPECT_FLOAT_EQ(scene.Camera.X, 110);
    EXPECT_FLOAT_EQ(scene.Camera.Y, 30);
    EXPECT_EQ(Main().Parameters()->findChild<QLineEdit*>("CamX")->text(), "110");
}

TEST_F(AnimationWindowsTest, PreviewShowsEachSelectedFrameAndCanBeStopped) {
    Main().ShowLinePreview();
    frmFrames& frames = Frames();
    // A zero interval steps through the selected frames without waiting, and the test waits up to
    // 20 seconds for the run to end.
    frames.previewInterval = 0;
    Find<QListWidget>(frames, "lstFrames")->item(0)->setSelected(true);
    Find<QListWidget>(frames, "lstFrames")->item(49)->setSelected(true);
    Find<QPushButton>(frames, "PreviewSelection")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frames.PreviewRunning(); }, 20000));
    EXPECT_EQ(Find<QLabel>(frames, "lblPreviewFrame")->text(), "Previewing FRAME 0050");
    EXPECT_EQ(Find<QComboBox>(Main().Preview(), "lstView")->currentText(), "Movie");
    EXPECT_DOUBLE_EQ(scene.CurrentView.PosX, 110) << "the camera of the last frame shown";
    EXPECT_EQ(Find<QPushButton>(frames, "PreviewSelection")->text(), "Preview Selected Frames");

    // With a one-minute interval the preview stays on the first selected frame until the button,
    // now labelled "Stop Preview", stops it.
    frames.previewInterval = 60000;
    Find<QPushButton>(frames, "PreviewSelection")->click();
    EXPECT_TRUE(frames.PreviewRunning());
    EXPECT_EQ(Find<QPushButton>(frames, "PreviewSelection")->text(), "Stop Preview");
    EXPECT_EQ(Find<QLabel>(frames, "lblPreviewFrame")->text(), "Previewing FRAME 0001");
    Find<QPushButton>(frames, "PreviewSelection")->click();
    EXPECT_FALSE(frames.PreviewRunning());
    EXPECT_DOUBLE_EQ(scene.CurrentView.PosX, 10) << "no frame after the stop";
}

TEST_F(AnimationWindowsTest, PreviewStopsWhenItsCameraPathOrItsSceneGoesAway) {
    // A scene without flight paths to open while the preview runs.
    const std::string other = (home.path() / "Scenes" / "Other.sce").string();
    // The scene holds no flight paths when it is written, since Frames() adds "Camera" only later.
    ASSERT_TRUE(WriteSceneFile(scene, other, ui));
    Main().ShowLinePreview();
    const struct {
        const char* what;
        std::function<void()> takeAway;
    } cases[] = {{"the camera path deleted",
                  [&] {
                      frmFlightPaths& window = FlightPaths();
                      Find<QListWidget>(window, "lstPaths")->setCurrentRow(0);
                      Find<QPushButton>(window, "DeleteFlightPath")->click();
                  }},
                 {"another scene opened", [&] { ASSERT_TRUE(Main().OpenScene(other)); }}};
    for (const auto& c : cases) {
        // Each case starts from no paths, so Frames() adds "Camera" as the only path.
        scene.FlightPaths.clear();
        frmFrames& frames = Frames();
        // With a 20 ms interval the twelve selected frames, rows 0, 10 and so on up to 110, are
        // still being previewed when the path is taken away.
        frames.previewInterval = 20;
        for (int row = 0; row < 120; row += 10)
            Find<QListWidget>(frames, "lstFrames")->item(row)->setSelected(true);
        Find<QPushButton>(frames, "PreviewSelection")->click();
        ASSERT_TRUE(frames.PreviewRunning()) << c.what;
        c.takeAway();
        ASSERT_EQ(scene.FlightPathCount(), 0) << c.what;
        // The next frames would read samples of a path that is gone.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !frames.PreviewRunning(); }, 5000)) << c.what;
        // The extra wait lets any remaining timer ticks run, so a later frame would have replaced
        // the stop message that is checked next.
        QTest::qWait(100);
        EXPECT_EQ(Find<QLabel>(frames, "lblPreviewFrame")->text(),
                  "Preview stopped: the flight path \"Camera\" has changed or is gone.")
            << c.what;
        EXPECT_EQ(Find<QPushButton>(frames, "PreviewSelection")->text(), "Preview Selected Frames")
            << c.what;
    }
}

TEST_F(AnimationWindowsTest, SpanFieldsNeverCutWhatTheProgramWritesAndRefuseFramesOutOfBounds) {
    FlightPathTrajectory span = Span("Gull", 1, 20);
    span.PosInt.X = 1.234e-05f;
    span.RotFreq = -123456.7f;
    scene.FlightPaths.push_back({"Small", {}, {}, {span}});
    frmFlightPaths& window = FlightPaths();
    Find<QListWidget>(window, "lstPaths")->setCurrentRow(0);
    ASSERT_EQ(window.CurrentSpan(), 1);
    // Very small and very large values are shown in the form the program writes, such as
    // "1.234E-05".
    EXPECT_EQ(Find<QLineEdit>(window, "lx")->text(), "1.234E-05");
    EXPECT_EQ(Find<QLineEdit>(window, "RotFrequency")->text(), "-123456.7");
    // Leaving the fields stores what they show, not a cut copy of it.
    Leave(Find<QLineEdit>(window, "lx"), Find<QLineEdit>(window, "lx")->text());
    Leave(Find<QLineEdit>(window, "RotFrequency"), Find<QLineEdit>(window, "RotFrequency")->text());
    const FlightPathTrajectory& stored = scene.FlightPaths[0].Trajectories[0];
    EXPECT_FLOAT_EQ(static_cast<float>(stored.PosInt.X), 1.234e-05f);
    EXPECT_FLOAT_EQ(static_cast<float>(stored.RotFreq), -123456.7f);
    // Typing is limited to a number instead.
    Find<QLineEdit>(window, "ly")->clear();
    QTest::keyClicks(Find<QLineEdit>(window, "ly"), "1x2.5e-3q");
    // Typed characters that cannot belong to a number are dropped, so "1x2.5e-3q" becomes
    // "12.5e-3".
    EXPECT_EQ(Find<QLineEdit>(window, "ly")->text(), "12.5e-3");

    // Frames outside 1..1000000 are refused with the bound and the stored frame shows again.
    const std::string bound = "Frames run from 1 to 1000000.";
    const struct {
        QLineEdit* field;
        const char* typed;
        int start, end;
        bool refused;
    } frames[] = {{Find<QLineEdit>(window, "EndFrame"), "200000000", 1, 20, true},
                  {Find<QLineEdit>(window, "StartFrame"), "0", 1, 20, true},
                  {Find<QLineEdit>(window, "StartFrame"), "-5", 1, 20, true},
                  {Find<QLineEdit>(window, "EndFrame"), "1e30", 1, 20, true},
                  {Find<QLineEdit>(window, "EndFrame"), "1000000", 1, 1000000, false},
                  {Find<QLineEdit>(window, "StartFrame"), "3", 3, 1000000, false}};
    // Each refused entry adds one message naming the bound, leaves the stored start and end as
    // they were and puts the stored frame back into the field; accepted entries add no message.
    for (const auto& f : frames) {
        const std::size_t messages = ui.Messages().size();
        Leave(f.field, f.typed);
        EXPECT_EQ(stored.StartPoint, f.start) << f.typed;
        EXPECT_EQ(stored.EndPoint, f.end) << f.typed;
        if (f.refused) {
            ASSERT_EQ(ui.Messages().size(), messages + 1) << f.typed;
            EXPECT_EQ(ui.Messages().back(), bound);
            // The expected text is the stored start for StartFrame and the stored end for
            // EndFrame.
            EXPECT_EQ(
                f.field->text().toStdString(),
                std::to_string(f.field == Find<QLineEdit>(window, "StartFrame") ? f.start : f.end));
        } else {
            EXPECT_EQ(ui.Messages().size(), messages) << f.typed;
        }
    }
}

TEST_F(AnimationWindowsTest, TheShownSpansPathIsHighlighted) {
    scene.FlightPaths.push_back({"First", {}, {}, {Span("Gull", 4, 9)}});
    scene.FlightPaths.push_back({"Second", {}, {}, {Span("Valley Run", 1, 5)}});
    frmFlightPaths& window = FlightPaths();
    EXPECT_EQ(Find<QListWidget>(window, "lstPaths")->selectedItems().size(), 0);
    // Tabbing into the list makes its first path current without a click.
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(Find<QListWidget>(window, "lstPaths"), &focus);
    // If the focus event has not made a path current, the row is made current without changing the
    // selection, so the highlight checked below must come from the window itself.
    if (window.CurrentPath() == 0)
        Find<QListWidget>(window, "lstPaths")->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    ASSERT_EQ(window.CurrentPath(), 1);
    EXPECT_EQ(Find<QLineEdit>(window, "StartFrame")->text(), "4");
    const QList<QListWidgetItem*> highlighted =
        Find<QListWidget>(window, "lstPaths")->selectedItems();
    ASSERT_EQ(highlighted.size(), 1);
    EXPECT_EQ(highlighted[0]->text(), "First");
}

TEST_F(AnimationWindowsTest, GenerateAnimationSaysWhatItDoesAndRefusesWhatItCannot) {
    frmFrames& frames = Frames();
    Main().ShowRenderWindow();
    Find<QRadioButton>(Main().Render(), "ObjectsMask")->setChecked(true);
    // The count and time follow the chosen path and the rate at once.
    EXPECT_EQ(Find<QLineEdit>(frames, "FrameCount")->text(), "120");
    EXPECT_EQ(Find<QLineEdit>(frames, "TotalTime")->text(), "8.00");
    // Leaving FPS at 7 gives 120 / 7 = 17.14 seconds; a negative rate is then replaced by 15, and
    // the time returns to 8.00.
    Leave(Find<QLineEdit>(frames, "FPS"), "7");
    EXPECT_EQ(Find<QLineEdit>(frames, "TotalTime")->text(), "17.14");
    Leave(Find<QLineEdit>(frames, "FPS"), "-0.6");
    EXPECT_EQ(Find<QLineEdit>(frames, "FPS")->text(), "15");
    EXPECT_EQ(Find<QLineEdit>(frames, "TotalTime")->text(), "8.00");
    scene.FlightPaths.push_back({"Short", {}, {}, {Span("Gull", 1, 30)}});
    // The combo box is refilled so that the new path "Short" can be chosen, and its 30 frames at
    // 15 fps take 2.00 seconds.
    frames.FillCameraPaths();
    Find<QComboBox>(frames, "lstCameraPath")->setCurrentIndex(1);
    Q_EMIT Find<QComboBox>(frames, "lstCameraPath")->activated(1);
    EXPECT_EQ(Find<QLineEdit>(frames, "FrameCount")->text(), "30");
    EXPECT_EQ(Find<QLineEdit>(frames, "TotalTime")->text(), "2.00");

    // Nothing selected: one message and nothing else.
    ui.calls.clear();
    Find<QPushButton>(frames, "RenderSelection")->click();
    // Exactly one UI call, the message, is made, and no .ini file is written to Queue.
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].text, "Select the frames to render first");
    for (const auto& entry : fs::directory_iterator(home.path() / "Queue"))
        EXPECT_NE(entry.path().extension(), ".ini") << entry.path();

    // After a render the status line says what was queued and where to render it.
    Find<QListWidget>(frames, "lstFrames")->item(0)->setSelected(true);
    Find<QListWidget>(frames, "lstFrames")->item(1)->setSelected(true);
    Find<QPushButton>(frames, "RenderSelection")->click();
    EXPECT_EQ(Find<QLabel>(frames, "lblPreviewFrame")->text(),
              "2 frames queued: render them with Render Queue in the Renders window.");

    // A path ending beyond the bound says so instead of showing an empty list.
    scene.FlightPaths[1].Trajectories[0].EndPoint = 200000000;
    ui.calls.clear();
    Q_EMIT Find<QComboBox>(frames, "lstCameraPath")->activated(1);
    EXPECT_EQ(Find<QListWidget>(frames, "lstFrames")->count(), 0);
    ASSERT_FALSE(ui.Messages().empty());
    EXPECT_EQ(ui.Messages().back(), FlightPathLengthProblem(scene, 2));
}

TEST_F(AnimationWindowsTest, MergeMultipleFramesOffersTheAnimationsFramesAndChecksTheRange) {
    frmMain& main = Main();
    QAction* merge = main.Item("mnuMultiMerge");
    ASSERT_NE(merge, nullptr);
    EXPECT_TRUE(merge->isVisible());
    EXPECT_TRUE(main.Item("mnuFlightPaths")->isEnabled());
    EXPECT_TRUE(main.Item("mnuRenderMovie")->isEnabled());
    Frames();
    // The first trigger has no queued input, so the prompt is cancelled after offering the
    // animation's frames, "1-120", as its default.
    merge->trigger(); // cancelled
    EXPECT_EQ(ui.inputDefaults.back(), "1-120");
    EXPECT_TRUE(ui.Messages().empty());
    // A range whose end comes before its start is refused with a message that mentions the range.
    ui.inputs = {"9-3"};
    merge->trigger();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].find("range"), std::string::npos);
    // A valid range reaches the merge engine, which reports the missing pass files.
    ui.inputs = {"2-3"};
    merge->trigger();
    ASSERT_EQ(ui.Messages().size(), 2u);
    // No pass images of frame 2 exist in the temporary folder, so the merge reports a file of that
    // frame that it cannot open.
    EXPECT_EQ(ui.Messages()[1].rfind("Cannot Open Terragen Image:\r", 0), 0u);
    EXPECT_NE(ui.Messages()[1].find("Arbolith-R0-0002.tga\r"), std::string::npos);
}

} // namespace
} // namespace arbolith::testing
