/*
 * Drives the Trajectories window (frmAnimate) through its own widgets and checks both the
 * fixture's scene and what the window shows. Each test fills scene.Trajectories with Path, opens
 * the window with Window(), then types into fields, picks list rows, clicks buttons or runs an
 * operation through Run. Scripted answers in ui.inputs and dialogs.answers stand in for prompts
 * and file dialogs, and ui records messages and other calls for checking. Table-driven tests call
 * Reopen before resetting the scene, so each case gets a window that reads the new trajectories
 * when it opens.
 */
#include "ui_fixture.h"

#include "core/number_text.h"
#include "placement/image_map.h"
#include "ui/ImageMapCanvas.h"
#include "ui/TerrainPicture.h"
#include "ui/colour_button.h"
#include "ui/frmAnimate.h"
#include "ui/frmHeights.h"
#include "ui/frmImageMap.h"
#include "ui/frmTerrain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <array>
#include <functional>

namespace arbolith::testing {
namespace {

// Position, target, speed and bank of a point; heading and pitch follow from position and target.
struct P {
    // Position and target are given for every point; speed defaults to 1 and bank to 0, so most
    // points need only six numbers.
    double x, y, z, tx, ty, tz;
    double speed = 1, bank = 0;
};

// Builds a named trajectory with one TrajectoryPoint per P, in order; an empty list gives a
// trajectory with no points.
Trajectory Path(const std::string& name, std::initializer_list<P> points) {
    Trajectory t;
    t.Name = name;
    for (const P& p : points) {
        TrajectoryPoint point;
        point.PosX = p.x, point.PosY = p.y, point.PosZ = p.z;
        point.TarX = p.tx, point.TarY = p.ty, point.TarZ = p.tz;
        // Bank is stored in DirZ. Zoom is the float 1.414f, so the stored value is that single's
        // value rather than 1.414, which is what the zoom-field test depends on.
        point.Speed = p.speed, point.DirZ = p.bank, point.Zoom = 1.414f;
        t.Points.push_back(point);
    }
    return t;
}

class TrajectoriesWindowTest : public UiFixture {
  protected:
    // Triggering mnuFrames opens the window or brings the open one forward; tests set the scene
    // first, because opening is when the window reads the trajectories.
    frmAnimate& Window() {
        Main().Item("mnuFrames")->trigger();
        frmAnimate* window = Main().Animate();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // Leaving a field is what stores it; the focus moves on by Tab.
    static void Type(QLineEdit* field, const char* text) {
        // setText alone stores nothing; the Tab focus-out event below is what makes the window
        // take up the field.
        field->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }
    // Closes the window (it goes with its frame), so that the next Window() opens it anew.
    void Reopen() {
        // Flushing DeferredDelete events destroys the closed window now instead of at the next
        // event loop pass, so the following Window() builds a fresh one.
        if (Main().Animate()) Main().Animate()->SubWindow()->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static std::string Text(const QLineEdit* field) { return field->text().toStdString(); }
    // operation is the list index; index 0 is the "< Select Operation to Perform... >" entry, so
    // the case numbers below are list positions.
    void Run(frmAnimate& window, int operation) {
        Find<QComboBox>(window, "OperationList")->setCurrentIndex(operation);
        Find<QPushButton>(window, "doOperation")->click();
    }
    // Takes 1-based numbers, like CurrentTrajectory, CurrentPoint and the ThisPointNum label:
    // Point(1, 2) is Trajectories[0].Points[1]. The reference points into scene and is only good
    // while that vector is unchanged.
    const TrajectoryPoint& Point(int t, int k) const {
        return scene.Trajectories[static_cast<std::size_t>(t - 1)]
            .Points[static_cast<std::size_t>(k - 1)];
    }
};

TEST_F(TrajectoriesWindowTest, OpeningWithoutTrajectoriesAddsABlankOneAndNewOffersTheNext) {
    frmAnimate& window = Window();
    EXPECT_EQ(window.windowTitle(), "Trajectories");
    ASSERT_EQ(scene.TrajectoryCount(), 1);
    EXPECT_EQ(scene.Trajectories[0].Name, "Blank Trajectory #1");
    EXPECT_EQ(Find<QComboBox>(window, "lstTrajectoryName")->currentText(), "Blank Trajectory #1");
    EXPECT_EQ(window.CurrentTrajectory(), 1);
    EXPECT_EQ(window.CurrentPoint(), 0);
    EXPECT_EQ(Find<QComboBox>(window, "OperationList")->currentText(),
              "< Select Operation to Perform... >");
    // Sixteen entries, the prompt entry included.
    EXPECT_EQ(Find<QComboBox>(window, "OperationList")->count(), 16);

    // With no scripted input the name prompt answers Cancel.
    Find<QPushButton>(window, "NewTrajectory")->click(); // Cancel adds nothing
    EXPECT_EQ(scene.TrajectoryCount(), 1);
    ui.inputs = {"Flyby"};
    Find<QPushButton>(window, "NewTrajectory")->click();
    ASSERT_EQ(scene.TrajectoryCount(), 2);
    EXPECT_EQ(scene.Trajectories[1].Name, "Flyby");
    EXPECT_EQ(Find<QComboBox>(window, "lstTrajectoryName")->currentText(), "Flyby");
    // The new trajectory becomes current, as 1-based number 2.
    EXPECT_EQ(window.CurrentTrajectory(), 2);
}

TEST_F(TrajectoriesWindowTest, OpeningShowsTheFirstTrajectoryAndItsFirstPoint) {
    scene.Trajectories = {Path("Valley", {{10, 20, 30.25, 40, 50, 60}, {1, 2, 3, 4, 5, 6}}),
                          Path("Ridge", {{7, 7, 7, 8, 8, 8}})};
    frmAnimate& window = Window();
    EXPECT_EQ(Find<QComboBox>(window, "lstTrajectoryName")->count(), 2);
    EXPECT_EQ(Find<QComboBox>(window, "lstTrajectoryName")->currentText(), "Valley");
    ASSERT_EQ(Find<QListWidget>(window, "FrameList")->count(), 2);
    // A list line starts with the five-digit point number, then position and target in angle
    // brackets, with one decimal unless the value needs more (30.25).
    EXPECT_TRUE(Find<QListWidget>(window, "FrameList")
                    ->item(0)
                    ->text()
                    .startsWith("00001  <10.0  20.0  30.25>  <40.0  50.0  60.0>"))
        << Find<QListWidget>(window, "FrameList")->item(0)->text().toStdString();
    EXPECT_EQ(window.CurrentPoint(), 1);
    EXPECT_EQ(Text(Find<QLineEdit>(window, "ppz")), "30.25");
    // The field shows the shortest text that reads back as the stored single, not its longer
    // double expansion.
    EXPECT_EQ(Text(Find<QLineEdit>(window, "pzm")), "1.414")
        << "the shortest text of the stored single";
    EXPECT_EQ(Point(1, 1).Zoom, static_cast<double>(1.414f)) << "showing stores nothing";
    EXPECT_EQ(Find<QLabel>(window, "ThisPointNum")->text(), "1");

    // Rows are 0-based, so row 1 shows point 2.
    Find<QListWidget>(window, "FrameList")->setCurrentRow(1);
    EXPECT_EQ(Text(Find<QLineEdit>(window, "ppx")), "1");
    EXPECT_EQ(Find<QLabel>(window, "ThisPointNum")->text(), "2");
    Find<QComboBox>(window, "lstTrajectoryName")->setCurrentIndex(1);
    // QComboBox::setCurrentIndex does not emit activated, so the test emits it; the window
    // switches trajectory on activated.
    emit Find<QComboBox>(window, "lstTrajectoryName")->activated(1);
    EXPECT_EQ(window.CurrentTrajectory(), 2);
    EXPECT_EQ(Text(Find<QLineEdit>(window, "ppx")), "7");
}

TEST_F(TrajectoriesWindowTest, DeletingTheOnlyTrajectoryLeavesABlankOne) {
    scene.Trajectories = {Path("Valley", {{10, 20, 30, 40, 50, 60}, {1, 2, 3, 4, 5, 6}})};
    frmAnimate& window = Window();
    Find<QPushButton>(window, "DeleteTraj")->click();
    ASSERT_EQ(scene.TrajectoryCount(), 1);
    // The replacement blank trajectory is numbered 1 again, because it is the only one.
    EXPECT_EQ(scene.Trajectories[0].Name, "Blank Trajectory #1");
    EXPECT_TRUE(scene.Trajectories[0].Points.empty());
    EXPECT_EQ(Find<QComboBox>(window, "lstTrajectoryName")->currentText(), "Blank Trajectory #1");
    EXPECT_EQ(Find<QListWidget>(window, "FrameList")->count(), 0);
    EXPECT_EQ(window.CurrentPoint(), 0);
}

TEST_F(TrajectoriesWindowTest, RenameChangesTheShownTrajectory) {
    scene.Trajectories = {Path("Valley", {}), Path("Ridge", {})};
    frmAnimate& window = Window();
    ui.inputs = {"Canyon"};
    Find<QPushButton>(window, "RenameTraj")->click();
    EXPECT_EQ(scene.Trajectories[0].Name, "Canyon");
    EXPECT_EQ(Find<QComboBox>(window, "lstTrajectoryName")->itemText(0), "Canyon");
    // The rename acts on the current trajectory and leaves the selection where it was.
    EXPECT_EQ(Find<QComboBox>(window, "lstTrajectoryName")->currentIndex(), 0);
}

// Leaving a target field re-aims the point; leaving heading or pitch moves the target.
TEST_F(TrajectoriesWindowTest, LeavingADirectionFieldKeepsTargetAndAnglesTogether) {
    struct Case {
        const char* what;
        const char* field;
        const char* text;
        double heading, pitch, tarX, tarY, tarZ;
    };
    // The point sits at the origin aiming at (0,100,0): heading 0 and pitch 0. A heading or pitch
    // edit keeps the horizontal distance of 100 to the target. Heading 90 moves the target to
    // (100,0,0), and pitch -45 sets its z to 100 * tan(-45) = -100. Heading is measured from +y
    // towards +x, so a target at (100,100) is 45.
    const Case cases[] = {
        {"target east of north", "ptx", "100", 45, 0, 100, 100, 0},
        {"target raised", "ptz", "100", 0, 45, 0, 100, 100},
        {"heading east", "phd", "90", 90, 0, 100, 0, 0},
        {"pitch down", "ppt", "-45", 0, -45, 0, 100, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs the untouched starting point, so the window is closed before the scene
        // is reset.
        Reopen();
        scene.Trajectories = {Path("Valley", {{0, 0, 0, 0, 100, 0}})};
        frmAnimate& window = Window();
        Type(Find<QLineEdit>(window, c.field), c.text);
        const TrajectoryPoint& p = Point(1, 1);
        EXPECT_NEAR(p.DirX, c.heading, 1e-3);
        EXPECT_NEAR(p.DirY, c.pitch, 1e-3);
        EXPECT_NEAR(p.TarX, c.tarX, 1e-3);
        EXPECT_NEAR(p.TarY, c.tarY, 1e-3);
        EXPECT_NEAR(p.TarZ, c.tarZ, 1e-3);
        EXPECT_NEAR(Find<QLineEdit>(window, "phd")->text().toDouble(), c.heading, 1e-3);
        EXPECT_NEAR(Find<QLineEdit>(window, "ppt")->text().toDouble(), c.pitch, 1e-3);
        // The list line shows heading and pitch with one decimal each, two spaces apart.
        EXPECT_TRUE(Find<QListWidget>(window, "FrameList")
                        ->item(0)
                        ->text()
                        .contains(QString::number(c.heading, 'f', 1) + "  " +
                                  QString::number(c.pitch, 'f', 1)));
    }
}

TEST_F(TrajectoriesWindowTest, AddPointDuplicatesTheCurrentPointAndSwitchesTheMapMode) {
    scene.Trajectories = {
        Path("Valley", {{1, 1, 1, 2, 2, 2}, {3, 3, 3, 4, 4, 4}, {5, 5, 5, 6, 6, 6}})};
    frmAnimate& window = Window();
    Find<QListWidget>(window, "FrameList")->setCurrentRow(1);
    Type(Find<QLineEdit>(window, "psp"), "7"); // edits are stored before the point is copied
    // The copy goes in right after the current point and becomes current. Old point 3 moves to
    // index 3, so point 3 is now the copy and row 2 is highlighted.
    Find<QPushButton>(window, "AddPoint")->click();
    const Trajectory& t = scene.Trajectories[0];
    ASSERT_EQ(t.PointCount(), 4);
    EXPECT_EQ(t.Points[1], t.Points[2]);
    EXPECT_EQ(t.Points[2].Speed, 7);
    EXPECT_EQ(t.Points[3].PosX, 5);
    EXPECT_EQ(window.CurrentPoint(), 3);
    EXPECT_EQ(Find<QListWidget>(window, "FrameList")->currentRow(), 2);
    EXPECT_EQ(Find<QLabel>(window, "ThisPointNum")->text(), "3");
    // Adding a point checks the terrain map's trajectory mode, so later map clicks edit the point.
    EXPECT_TRUE(Find<QRadioButton>(Main().Terrain(), "fxTrajectory")->isChecked());

    // Removes the current point, the copy. The number stays 3, which now holds the former fourth
    // point, PosX 5.
    Find<QPushButton>(window, "DeletePoint")->click();
    EXPECT_EQ(t.PointCount(), 3);
    EXPECT_EQ(window.CurrentPoint(), 3);
    EXPECT_EQ(Text(Find<QLineEdit>(window, "ppx")), "5");
}

TEST_F(TrajectoriesWindowTest, FirstPointOfANewTrajectoryHoldsWhatTheFieldsShow) {
    frmAnimate& window = Window();
    // With no current point, the new point takes its values from the fields' starting text.
    Find<QPushButton>(window, "AddPoint")->click();
    const Trajectory& t = scene.Trajectories[0];
    ASSERT_EQ(t.PointCount(), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(t.Points[0].Zoom), 1.414f);
    EXPECT_EQ(t.Points[0].Speed, 1);
    EXPECT_EQ(t.Points[0].PosX, 0);
    Find<QPushButton>(window, "DeletePoint")
        ->click(); // the only point: nothing selected, the fields keep their text
    EXPECT_EQ(t.PointCount(), 0);
    EXPECT_EQ(window.CurrentPoint(), 0);
    EXPECT_EQ(Text(Find<QLineEdit>(window, "psp")), "1");
}

// The operations run through the list and "Go...", and the window shows the last trajectory
// afterwards when one ran to its end.
TEST_F(TrajectoriesWindowTest, OperationsRunOnTheCurrentTrajectory) {
    struct Case {
        const char* what;
        int operation;
        std::vector<std::string> inputs;
        std::function<void(const SceneState&, const ScriptedUi&)> check;
    };
    // Banks 30, -20 and 15 give operation 9 something to level. Every target is (9,9,9), so a
    // target that is not 9 shows that operation 6 ran.
    const Trajectory three =
        Path("Valley",
             {{0, 0, 0, 9, 9, 9, 1, 30}, {10, 0, 0, 9, 9, 9, 1, -20}, {10, 10, 5, 9, 9, 9, 1, 15}});
    const Case cases[] = {
        {"6: targets to the next points",
         6,
         {},
         [](const SceneState& s, const ScriptedUi&) {
             // Operation 6 aims each point at the next point's position. The last point has no
             // next point, so it takes the previous point's heading and pitch.
             const auto& p = s.Trajectories[0].Points;
             EXPECT_EQ(p[0].TarX, 10);
             EXPECT_EQ(p[0].TarY, 0);
             EXPECT_EQ(p[1].TarX, 10);
             EXPECT_EQ(p[1].TarY, 10);
             EXPECT_EQ(p[2].DirX, p[1].DirX);
             EXPECT_EQ(p[2].DirY, p[1].DirY);
         }},
        {"7: linear, Cancel at naming replaces the trajectory",
         7,
         {"5", ""},
         [](const SceneState& s, const ScriptedUi&) {
             ASSERT_EQ(s.TrajectoryCount(), 1);
             const Trajectory& t = s.Trajectories[0];
             EXPECT_EQ(t.Name, "Valley: Linearly Interpolated");
             ASSERT_EQ(t.PointCount(), 5);
             EXPECT_EQ(t.Points[0].PosX, 0);
             EXPECT_EQ(t.Points[1].PosX, 5);
             EXPECT_EQ(t.Points[2].PosX, 10);
             EXPECT_EQ(t.Points[4].PosY, 10);
         }},
        {"9: sensitivity 0 levels every bank",
         9,
         {"0"},
         [](const SceneState& s, const ScriptedUi&) {
             for (const TrajectoryPoint& p : s.Trajectories[0].Points) EXPECT_EQ(p.DirZ, 0);
         }},
        {"13: no other trajectory to look at",
         13,
         {},
         [](const SceneState& s, const ScriptedUi& u) {
             // Operation 13 needs a second trajectory to aim at; with only one it warns and leaves
             // the targets as they were.
             ASSERT_FALSE(u.Messages().empty());
             EXPECT_EQ(u.Messages().back(), "Need at least two points in Target Trajectory");
             EXPECT_EQ(s.Trajectories[0].Points[0].TarX, 9);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reopen();
        scene.Trajectories = {three};
        // Clearing the recorded calls makes Messages().back() belong to this case.
        ui.calls.clear();
        frmAnimate& window = Window();
        ui.inputs = {c.inputs.begin(), c.inputs.end()};
        Run(window, c.operation);
        c.check(scene, ui);
        // Whether an operation ran or was refused, the window ends up showing the last trajectory,
        // and its list has one line per point.
        const Trajectory& last = scene.Trajectories.back();
        EXPECT_EQ(Find<QListWidget>(window, "FrameList")->count(), last.PointCount());
        EXPECT_EQ(window.CurrentTrajectory(), scene.TrajectoryCount());
    }
}

TEST_F(TrajectoriesWindowTest, AfterAnOperationThatDidNotRunTheHighlightedPointStaysCurrent) {
    struct Case {
        const char* what;
        int operation;
        std::vector<std::string> inputs;
    };
    // Both runs stop before changing anything, so the point highlighted beforehand must stay
    // current.
    const Case cases[] = {
        {"cancelled at its first question", 7, {""}},
        {"refused: no other trajectory", 13, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reopen();
        scene.Trajectories = {
            Path("Valley", {{0, 0, 0, 9, 9, 9}, {10, 0, 0, 9, 9, 9}, {10, 10, 5, 9, 9, 9}})};
        frmAnimate& window = Window();
        Find<QListWidget>(window, "FrameList")->setCurrentRow(1);
        ui.inputs = {c.inputs.begin(), c.inputs.end()};
        Run(window, c.operation);
        ASSERT_EQ(scene.TrajectoryCount(), 1);
        EXPECT_EQ(window.CurrentPoint(), 2);
        EXPECT_EQ(Find<QLabel>(window, "ThisPointNum")->text(), "2");
        EXPECT_EQ(Find<QListWidget>(window, "FrameList")->currentRow(), 1);
        EXPECT_EQ(Text(Find<QLineEdit>(window, "ppx")), "10");

        // An edit of the shown point is stored and its line shows it.
        const QString lineBefore = Find<QListWidget>(window, "FrameList")->item(1)->text();
        Type(Find<QLineEdit>(window, "ppz"), "77");
        EXPECT_EQ(Point(1, 2).PosZ, 77);
        EXPECT_NE(Find<QListWidget>(window, "FrameList")->item(1)->text(), lineBefore);

        // Clicking the highlighted line takes up what a field holds and shows the point again.
        Find<QLineEdit>(window, "ppx")->setText("55");
        // The row's rectangle is in viewport coordinates, so the click goes to the viewport at its
        // centre. Clicking the row that is already current changes no selection, yet the window
        // still takes up the field.
        const QRect line = Find<QListWidget>(window, "FrameList")
                               ->visualItemRect(Find<QListWidget>(window, "FrameList")->item(1));
        QTest::mouseClick(Find<QListWidget>(window, "FrameList")->viewport(), Qt::LeftButton, {},
                          line.center());
        EXPECT_EQ(Point(1, 2).PosX, 55);
        EXPECT_EQ(Text(Find<QLineEdit>(window, "ppx")), "55");
        EXPECT_EQ(window.CurrentPoint(), 2);
    }
}

TEST_F(TrajectoriesWindowTest, ZeroSpeedPairWarnsAndChangesNothing) {
    // Points 3 and 4 (1-based) both have speed 0, which operation 12 refuses.
    scene.Trajectories = {Path("Valley", {{0, 0, 0, 1, 1, 1, 1},
                                          {1, 0, 0, 1, 1, 1, 2},
                                          {2, 0, 0, 1, 1, 1, 0},
                                          {3, 0, 0, 1, 1, 1, 0},
                                          {4, 0, 0, 1, 1, 1, 1}}),
                          Path("Ridge", {})};
    // The copy covers every trajectory, so the check below also shows that Ridge was left alone.
    const auto before = scene.Trajectories;
    frmAnimate& window = Window();
    Run(window, 12);
    EXPECT_EQ(ui.Messages().back(),
              "You have two successive points with zero speed (Points 3 and 4).");
    EXPECT_EQ(scene.Trajectories, before);
    EXPECT_EQ(window.CurrentTrajectory(), 1); // a warning leaves the window as it was
}

TEST_F(TrajectoriesWindowTest, MapClicksSetTheCurrentPointAndTheMapMarksIt) {
    scene.Trajectories = {Path("Valley", {{10, 10, 0, 10, 100, 0}})};
    frmMain& main = Main();
    scene.TerrainFile = "/terrains/flat five.ter";
    // A flat terrain of height 5 over the whole 257 x 257 grid, so any click lands at z 5.
    for (int x = 0; x < 257; ++x)
        for (int y = 0; y < 257; ++y) scene.Terrain.at(x, y) = 5;
    scene.MinAltitude = scene.MaxAltitude = 5;
    frmTerrain& map = *main.Terrain();
    map.DrawTerrainForm();
    // The frame line is only shown while the Trajectories window is open.
    EXPECT_FALSE(Find<TerrainPicture>(map, "picTerrain")->Overlays().FrameLine.Visible);

    frmAnimate& window = Window();
    Find<QRadioButton>(map, "fxTrajectory")->setChecked(true);
    // The picture's y axis runs downwards: widget y 196 is scene y 256 - 196 = 60.
    QTest::mouseClick(Find<TerrainPicture>(map, "picTerrain"), Qt::LeftButton, {},
                      QPoint(40, 256 - 60));
    const TrajectoryPoint& p = Point(1, 1);
    EXPECT_EQ(p.PosX, 40);
    EXPECT_EQ(p.PosY, 60);
    EXPECT_EQ(p.PosZ, 5);
    EXPECT_EQ(Text(Find<QLineEdit>(window, "ppx")), "40");
    // A left click moves the position and keeps the target. From (40,60) to (10,100) the offset is
    // (-30, 40); atan2(-30, 40) is -36.87 degrees, which becomes 323.13.
    EXPECT_NEAR(p.DirX, 323.1301, 1e-3); // re-aimed at the old target (10, 100)
    // A right click moves the target. (140,60) lies straight east of (40,60), so the heading
    // becomes 90.
    QTest::mouseClick(Find<TerrainPicture>(map, "picTerrain"), Qt::RightButton, {},
                      QPoint(140, 256 - 60));
    EXPECT_EQ(p.TarX, 140);
    EXPECT_EQ(p.TarY, 60);
    EXPECT_NEAR(p.DirX, 90, 1e-3);
    EXPECT_EQ(Text(Find<QLineEdit>(window, "ptx")), "140");

    const MapOverlays& marks = Find<TerrainPicture>(map, "picTerrain")->Overlays();
    EXPECT_TRUE(marks.FrameLine.Visible);
    EXPECT_EQ(marks.FrameLine.X1, 40);
    EXPECT_EQ(marks.FrameLine.X2, 140);
    EXPECT_NE(marks.FrameMarker.Shape, MapMark::Kind::Hidden);
    // Closing the window's frame removes its marks from the terrain map.
    window.SubWindow()->close(); // the mark goes with the window
    EXPECT_FALSE(Find<TerrainPicture>(map, "picTerrain")->Overlays().FrameLine.Visible);
}

TEST_F(TrajectoriesWindowTest, PlotOnImageMapMarksOnlyGreyPixels) {
    scene.Trajectories = {Path("Valley", {{100, 128.5, 0, 0, 0, 0}})};
    frmAnimate& window = Window();
    Find<QPushButton>(window, "PlotOnImageButton")->click();
    // Plotting needs an open Image Map window and only warns otherwise.
    EXPECT_EQ(ui.Messages().back(), "You must have Image Map window open");

    Main().ShowImageMapWindow();
    frmImageMap& map = *Main().ImageMap();
    // Dry ground everywhere: the map is an even grey shading.
    for (int x = 0; x < 257; ++x)
        for (int y = 0; y < 257; ++y) scene.Terrain.at(x, y) = 5;
    // Height 5 in a range of 0 to 10 shades every pixel the same mid grey.
    scene.MinAltitude = 0;
    scene.MaxAltitude = 10;
    map.OverLayTerrain(true);
    // y = 256 - 256 * 128.5 / 257 = 128; a coloured pixel right of it survives.
    const auto shown = [&](int x, int y) {
        const QColor c = Find<ImageMapCanvas>(map, "ImageMap")->Image().pixelColor(x, y);
        return Rgb(c.red(), c.green(), c.blue());
    };
    // A blue pen dot next to the plotted point shows that plotting skips pixels that are not grey.
    Find<ColourButton>(map, "PenColour")->SetValue(Rgb(0, 0, 200));
    QTest::mousePress(Find<ImageMapCanvas>(map, "ImageMap"), Qt::LeftButton, {}, QPoint(101, 128));
    QTest::mouseRelease(Find<ImageMapCanvas>(map, "ImageMap"), Qt::LeftButton, {},
                        QPoint(101, 128));
    ASSERT_EQ(shown(101, 128), Rgb(0, 0, 200));

    Find<ColourButton>(map, "PenColour")->SetValue(Rgb(255, 0, 0));
    Find<QPushButton>(window, "PlotOnImageButton")->click();
    // The point is marked as a plus of five pixels around (100,128).
    for (const auto& [x, y] : {std::pair{100, 128}, {99, 128}, {100, 127}, {100, 129}})
        EXPECT_EQ(shown(x, y), Rgb(255, 0, 0)) << x << "," << y;
    EXPECT_EQ(shown(101, 128), Rgb(0, 0, 200));
    const Colour grey = shown(102, 128);
    // A grey pixel has equal red, green and blue, so (102,128) is still plain shading.
    EXPECT_TRUE(RedOf(grey) == GreenOf(grey) && GreenOf(grey) == BlueOf(grey)) << grey;
    // The mark is also in the stored picture, not just on the canvas.
    EXPECT_EQ(map.Picture().at(100, 128), Rgb(255, 0, 0));
}

TEST_F(TrajectoriesWindowTest, HeightGraphShowsThePathAndReadsOutClicks) {
    frmAnimate& window = Window();
    Find<QPushButton>(window, "viewHeightGraph")->click();
    // With no points the graph window is never made.
    EXPECT_EQ(ui.Messages().back(), "No Trajectory points to show.");
    EXPECT_EQ(window.Heights(), nullptr);

    Reopen();
    scene.Trajectories = {Path("Valley", {{0, 0, 10, 0, 0, 0}, {100, 0, 30, 0, 0, 0}})};
    frmAnimate& again = Window();
    Find<QPushButton>(again, "viewHeightGraph")->click();
    frmHeights* heights = again.Heights();
    ASSERT_NE(heights, nullptr);
    EXPECT_EQ(heights->windowTitle(), "Trajectory Height Graph");
    EXPECT_TRUE(heights->isVisible());
    const HeightGraph& graph = Find<HeightGraphPicture>(heights, "picHeights")->Graph();
    // 513 samples, numbered 0 to 512. The first and last take the path heights of the first and
    // last points.
    ASSERT_EQ(graph.Samples.size(), 513u);
    EXPECT_EQ(graph.Samples.front().PathZ, 10);
    EXPECT_EQ(graph.Samples.back().PathZ, 30);

    // Cleared so that the click's readout and beep are the only recorded calls.
    ui.calls.clear();
    // The lower right corner is the last sample at the graph's bottom value.
    const QWidget* picture = Find<HeightGraphPicture>(heights, "picHeights");
    QTest::mouseClick(Find<HeightGraphPicture>(heights, "picHeights"), Qt::LeftButton, {},
                      QPoint(picture->width() - 1, picture->height() - 1));
    ASSERT_EQ(ui.calls.size(), 2u);
    const std::string& text = ui.calls[0].text;
    // rfind at position 0 is a starts-with test: the readout begins with the sample number 512.
    ASSERT_EQ(text.rfind("512, ", 0), 0u) << text;
    // The five characters of "512, " are skipped; the number after them is the height at the
    // clicked row.
    EXPECT_NEAR(LeadingDouble(text.substr(5)), graph.Bottom, 1e-4) << text;
    EXPECT_EQ(ui.calls[1].kind, "beep");
}

TEST_F(TrajectoriesWindowTest, HeightGraphFollowsItsTrajectoryWhileOpen) {
    scene.Trajectories = {Path("Valley", {{0, 0, 10, 0, 0, 0}, {100, 0, 30, 0, 0, 0}})};
    frmAnimate& window = Window();
    Find<QPushButton>(window, "viewHeightGraph")->click();
    frmHeights* heights = window.Heights();
    ASSERT_NE(heights, nullptr);
    // The reference stays valid across the checks below: the same graph object is redrawn, not
    // replaced by a new window.
    const HeightGraph& graph = Find<HeightGraphPicture>(heights, "picHeights")->Graph();
    ASSERT_EQ(graph.Samples.front().PathZ, 10);

    // A point edit in the Trajectories window is drawn without opening the graph again.
    ASSERT_EQ(Find<QLabel>(window, "ThisPointNum")->text(), "1");
    Type(Find<QLineEdit>(window, "ppz"), "55");
    ASSERT_DOUBLE_EQ(Point(1, 1).PosZ, 55);
    // The redraw can come through the event loop, so the check polls for up to five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return graph.Samples.front().PathZ == 55; }, 5000));

    // So is a change made to the trajectory by anything else, and its removal, once announced.
    scene.Trajectories[0].Points[1].PosZ = 70;
    // A change made straight to the scene is only picked up once announced for the Trajectories
    // part.
    document.AnnouncePartChanged(ScenePart::Trajectories);
    EXPECT_TRUE(QTest::qWaitFor([&] { return graph.Samples.back().PathZ == 70; }, 5000));
    scene.Trajectories.clear();
    document.AnnouncePartChanged(ScenePart::Trajectories);
    EXPECT_TRUE(QTest::qWaitFor([&] { return graph.Samples.empty(); }, 5000));
}

TEST_F(TrajectoriesWindowTest, LoadingASceneShowsItsTrajectories) {
    frmAnimate& window = Window();
    ASSERT_EQ(Find<QComboBox>(window, "lstTrajectoryName")->currentText(), "Blank Trajectory #1");
    scene.Trajectories = {Path("Valley", {{10, 20, 30, 40, 50, 60}, {1, 2, 3, 4, 5, 6}})};
    const std::string path = (home.path() / "valley.sce").string();
    // The scripted save dialog answers with this path.
    dialogs.answers = {path};
    Main().SaveAsCommand();
    scene.Trajectories.clear();
    // The already open window refreshes to the loaded trajectories and shows their first point.
    ASSERT_TRUE(Main().OpenScene(path));
    EXPECT_EQ(Find<QComboBox>(window, "lstTrajectoryName")->count(), 1);
    EXPECT_EQ(Find<QComboBox>(window, "lstTrajectoryName")->currentText(), "Valley");
    EXPECT_EQ(Find<QListWidget>(window, "FrameList")->count(), 2);
    EXPECT_EQ(window.CurrentPoint(), 1);
    EXPECT_EQ(Text(Find<QLineEdit>(window, "ppx")), "10");
}

TEST_F(TrajectoriesWindowTest, AnimationMenuOpensTheWindowAndImportsScripts) {
    frmMain& main = Main();
    QMenu* animation = main.menuBar()->findChild<QMenu*>("mnuAnimation");
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->menuAction()->isVisible());
    EXPECT_TRUE(main.Item("mnuFrames")->isEnabled());
    EXPECT_TRUE(main.Item("mnuRunScript")->isVisible());

    const std::string script = (home.path() / "flyby.tgs").string();
    // Each FRend ends a frame, so the two frames give two points. Lines end in CRLF, and the
    // trajectory takes its name from the file's stem.
    WriteFileBytes(script, "CamPos 1,2,3\r\nTarPos 1,12,3\r\nFRend\r\nCamPos 4,5,6\r\nFRend\r\n");
    dialogs.answers = {script};
    main.Item("mnuRunScript")->trigger();
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].filter, "Terragen Script File (*.tgs)|*.tgs");
    ASSERT_EQ(scene.TrajectoryCount(), 1);
    EXPECT_EQ(scene.Trajectories[0].Name, "flyby");
    EXPECT_EQ(scene.Trajectories[0].PointCount(), 2);

    frmAnimate& window = Window();
    EXPECT_TRUE(window.SubWindow()->isVisible());
    dialogs.answers = {script};
    // An import adds a trajectory and shows it; its first point comes from the first CamPos, x 1.
    Find<QPushButton>(window, "ImportTGSButton")->click();
    ASSERT_EQ(scene.TrajectoryCount(), 2);
    EXPECT_EQ(window.CurrentTrajectory(), 2);
    EXPECT_EQ(Find<QListWidget>(window, "FrameList")->count(), 2);
    EXPECT_EQ(Text(Find<QLineEdit>(window, "ppx")), "1");
    // No answer is left in dialogs.answers, so the file dialog answers Cancel.
    Find<QPushButton>(window, "ImportTGSButton")->click(); // Cancel
    EXPECT_EQ(scene.TrajectoryCount(), 2);
}

} // namespace
} // namespace arbolith::testing
