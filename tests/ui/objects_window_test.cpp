/*
 * Drives the Objects window through its real controls and checks both what the window shows and
 * what reaches the shared scene state. Each fixture test opens the window with Objects(), adds
 * sets with cmdAddObject, then edits fields. Edits reach the scene only when the window stores its
 * form, which happens on a change of list row, on leaving or entering the sub-window, on Save As
 * or on an explicit StoreForm. The fakes in the fixture (ui answers and calls, dialogs answers)
 * stand in for message boxes and file dialogs, and window.hooks replaces the colour dialog and the
 * map marking. Two plain tests cover the free functions MarkPenWidth and PlacedMarks.
 */
#include "ui_fixture.h"

#include "core/working_folders.h"
#include "ui/frmObjects.h"
#include "ui/frmPOVWorld.h"
#include "ui/frmParameters.h"
#include "ui/frmTerrain.h"
#include "ui/placed_marks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <functional>

namespace arbolith::testing {
namespace {

class ObjectsWindowTest : public UiFixture {
  protected:
    // Shows the window through the main form first, so Main().Objects() is built and visible
    // before the reference is taken.
    frmObjects& Objects() {
        Main().ShowObjectsWindow();
        return *Main().Objects();
    }
    // Reads the list's rows top to bottom into strings, so a test can compare the whole list at
    // once.
    static std::vector<std::string> ListNames(const frmObjects& window) {
        std::vector<std::string> names;
        for (int i = 0; i < Find<QListWidget>(window, "ObjectsList")->count(); ++i)
            names.push_back(
                Find<QListWidget>(window, "ObjectsList")->item(i)->text().toStdString());
        return names;
    }
    // Builds a library entry with only group and name set; case is left as given so tests can
    // check the upper-casing done by the window.
    static LibraryObject Library(const std::string& group, const std::string& name) {
        LibraryObject object;
        object.Group = group;
        object.Name = name;
        return object;
    }
};

TEST_F(ObjectsWindowTest, FirstSetIsAPointWithOneCopyAndOnlyItsCoordinatesOffered) {
    frmObjects& window = Objects();
    // With no set yet, the window is narrow and Delete is disabled; the first add widens it.
    EXPECT_FALSE(window.IsWide());
    EXPECT_FALSE(Find<QPushButton>(window, "cmdDeleteObject")->isEnabled());

    Find<QPushButton>(window, "cmdAddObject")->click();
    ASSERT_EQ(scene.ObjectCount(), 1);
    EXPECT_EQ(ListNames(window), std::vector<std::string>{"Object_1"});
    EXPECT_EQ(Find<QListWidget>(window, "ObjectsList")->currentRow(), 0);
    EXPECT_EQ(window.ShownObject(), 1);
    EXPECT_TRUE(window.IsWide());
    EXPECT_TRUE(Find<QPushButton>(window, "cmdDeleteObject")->isEnabled());
    EXPECT_EQ(Find<QComboBox>(window, "shpType")->currentText(), "Point");
    EXPECT_EQ(Find<QLineEdit>(window, "Density")->text(), "1");
    EXPECT_TRUE(Find<QRadioButton>(window, "IgnoreWater")->isChecked());
    EXPECT_TRUE(Find<QLineEdit>(window, "px1")->isVisibleTo(&window));
    EXPECT_FALSE(Find<QLineEdit>(window, "px2")->isVisibleTo(&window));
    // A Point places one copy, so the distribution controls and the copy count are disabled, while
    // AvoidLand stays usable.
    EXPECT_FALSE(Find<QLineEdit>(window, "HeightA")->isEnabled());
    EXPECT_FALSE(Find<QRadioButton>(window, "AvoidWater")->isEnabled());
    EXPECT_TRUE(Find<QRadioButton>(window, "AvoidLand")->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>(window, "Density")->isEnabled());
    // The template's values reached the controls and went back unchanged.
    EXPECT_EQ(Find<QLineEdit>(window, "px1")->text(), "128");
    EXPECT_EQ(scene.Objects[0].Name, "Object_1");
    EXPECT_EQ(scene.Objects[0].Shape, ObjectShape::Point);
    EXPECT_EQ(scene.Objects[0].MarkerColour, Rgb(255, 0, 0));
    // The next set gets another seed.
    EXPECT_NE(scene.ObjectTemplate.Seed, scene.Objects[0].Seed);
}

TEST_F(ObjectsWindowTest, ShapeDecidesWhichControlGroupsAreShownAndEnabled) {
    frmObjects& window = Objects();
    Find<QPushButton>(window, "cmdAddObject")->click();
    // Each row names a shape and the expected state of four control groups: the flight path list,
    // the first and second coordinates, and the distribution controls.
    struct Case {
        const char* shape;
        bool flightPath, coord1, coord2, distributed;
    };
    const Case cases[] = {
        {"Point", false, true, false, false},     {"Line", false, true, true, true},
        {"Ellipsoid", false, true, true, true},   {"Box 2", false, true, true, true},
        {"Image Map", false, false, false, true}, {"Flight Path", true, false, true, false},
    };
    for (const Case& c : cases) {
        // Density and water effect are reset to distributed values before each shape, so the
        // single-copy shapes can be seen to force them back.
        Find<QLineEdit>(window, "Density")->setText("500");
        Find<QRadioButton>(window, "AvoidWater")->setChecked(true);
        Find<QComboBox>(window, "shpType")->setCurrentText(c.shape);
        // setCurrentText alone does not emit activated; the window reacts to the user signal, so
        // the test emits it by hand.
        emit Find<QComboBox>(window, "shpType")
            ->activated(Find<QComboBox>(window, "shpType")->currentIndex());
        SCOPED_TRACE(c.shape);
        EXPECT_EQ(Find<QComboBox>(window, "lstFlightPath")->isVisibleTo(&window), c.flightPath);
        EXPECT_EQ(Find<QLineEdit>(window, "px1")->isVisibleTo(&window), c.coord1);
        EXPECT_EQ(Find<QLineEdit>(window, "pz2")->isVisibleTo(&window), c.coord2);
        EXPECT_EQ(Find<QLineEdit>(window, "HeightA")->isEnabled(), c.distributed);
        EXPECT_EQ(Find<QLineEdit>(window, "SeparationMax")->isEnabled(), c.distributed);
        EXPECT_EQ(Find<QRadioButton>(window, "FloatOnWater")->isEnabled(), c.distributed);
        EXPECT_EQ(Find<QLineEdit>(window, "Density")->isEnabled(), c.distributed);
        // Point and Flight Path place one copy and ignore water.
        EXPECT_EQ(Find<QLineEdit>(window, "Density")->text(), c.distributed ? "500" : "1");
        EXPECT_EQ(Find<QRadioButton>(window, "AvoidWater")->isChecked(), c.distributed);
    }
}

TEST_F(ObjectsWindowTest, FieldsAreStoredBeforeAnotherSetIsShownAndComeBackWhenItIs) {
    frmObjects& window = Objects();
    Find<QPushButton>(window, "cmdAddObject")->click();
    Find<QPushButton>(window, "cmdAddObject")->click();
    // Row 0 is chosen so that all the edits below land in the first set, and moving to row 1
    // afterwards stores them.
    Find<QListWidget>(window, "ObjectsList")->setCurrentRow(0);
    Find<QLineEdit>(window, "Description")->setText("Pines");
    Find<QComboBox>(window, "ObjectName")->setEditText("TREES - Pine");
    Find<QComboBox>(window, "shpType")->setCurrentText("Box 1");
    // Typed as -25 and expected back as 25, see the existing note at the check.
    Find<QLineEdit>(window, "Density")->setText("-25");
    Find<QCheckBox>(window, "LockHeight")->setChecked(false);
    Find<QLineEdit>(window, "pz1")->setText("3.5");
    Find<QCheckBox>(window, "rzl")->setChecked(false);
    Find<QLineEdit>(window, "rz")->setText("30");
    Find<QRadioButton>(window, "RandomDistribution")->setChecked(true);
    Find<QLineEdit>(window, "Seed")->setText("42");
    Find<QRadioButton>(window, "SinkInWater")->setChecked(true);
    // Only the leading number is kept when this is stored: 12abc becomes 12.0.
    Find<QLineEdit>(window, "HeightB")->setText("12abc");
    Find<QLineEdit>(window, "SeparationMin")->setText("0.5");
    // OnorOff unchecked is stored as QualityLevel 0.
    Find<QCheckBox>(window, "OnorOff")->setChecked(false);

    // Changing the row stores the form of the set being left before the new set is shown.
    Find<QListWidget>(window, "ObjectsList")->setCurrentRow(1);
    const SceneObject& set = scene.Objects[0];
    EXPECT_EQ(set.Name, "Pines");
    EXPECT_EQ(set.Type, "TREES - Pine");
    EXPECT_EQ(set.Shape, ObjectShape::Box1);
    EXPECT_EQ(set.Density, 25.0f); // a negative count is stored as positive
    EXPECT_EQ(set.Coord1.Zlock, kFalse);
    EXPECT_EQ(set.Coord1.Z, 3.5f);
    EXPECT_EQ(set.Rotation.Zlock, kFalse);
    EXPECT_EQ(set.Rotation.Z, 30.0f);
    EXPECT_EQ(set.Uniform, kFalse);
    EXPECT_EQ(set.Seed, 42.0f);
    EXPECT_EQ(set.EffectOfWater, WaterEffect::Sink);
    EXPECT_EQ(set.HeightB, 12.0f);
    EXPECT_EQ(set.SeparationMin, 0.5f);
    EXPECT_EQ(set.QualityLevel, 0);
    // The first list row is renamed from the Description field once stored.
    EXPECT_EQ(ListNames(window), (std::vector<std::string>{"Pines", "Object_2"}));
    // The second set was not touched by the first one's fields.
    EXPECT_EQ(scene.Objects[1].Name, "Object_2");
    EXPECT_EQ(scene.Objects[1].EffectOfWater, WaterEffect::Ignore);
    // The second set keeps the template's height lock, so pz1 is disabled and ZOffset enabled; the
    // first set, with the lock off, shows the reverse below.
    EXPECT_TRUE(Find<QCheckBox>(window, "LockHeight")->isChecked());
    EXPECT_FALSE(Find<QLineEdit>(window, "pz1")->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>(window, "ZOffset")->isEnabled());

    // Written straight into the scene, so only showing, not typing, can affect it.
    scene.Objects[0].HeightB = -12345678;
    Find<QListWidget>(window, "ObjectsList")->setCurrentRow(0);
    EXPECT_EQ(Find<QLineEdit>(window, "Density")->text(), "25");
    EXPECT_TRUE(Find<QRadioButton>(window, "SinkInWater")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(window, "RandomDistribution")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(window, "OnorOff")->isChecked());
    EXPECT_TRUE(Find<QLineEdit>(window, "pz1")->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>(window, "ZOffset")->isEnabled());
    // Shown in full, so showing it does not change it.
    EXPECT_EQ(Find<QLineEdit>(window, "HeightB")->text(), "-1.234568E+07");
    EXPECT_EQ(scene.Objects[0].HeightB, -12345678.0f);
}

TEST_F(ObjectsWindowTest, DeleteAsksFirstAndClosesTheGap) {
    frmObjects& window = Objects();
    for (int i = 0; i < 3; ++i) Find<QPushButton>(window, "cmdAddObject")->click();
    Find<QListWidget>(window, "ObjectsList")->setCurrentRow(1);
    // A distinctive seed on the third set lets the comparison after deletion prove that set moved
    // down intact.
    scene.Objects[2].Seed = 77;
    const SceneObject third = scene.Objects[2];

    // The first answer is No: the question must be asked and the count must stay at 3.
    ui.answers.push_back(Answer::No);
    Find<QPushButton>(window, "cmdDeleteObject")->click();
    EXPECT_EQ(scene.ObjectCount(), 3);
    ASSERT_EQ(ui.calls.back().kind, "ask");
    EXPECT_EQ(ui.calls.back().text,
              "Are you sure you want to remove the selected Object from the scene?");
    EXPECT_EQ(ui.calls.back().icon, MessageIcon::Question);

    // Set beforehand so the deletion can be seen to clear it.
    scene.PlacementCurrent = true;
    ui.answers.push_back(Answer::Yes);
    Find<QPushButton>(window, "cmdDeleteObject")->click();
    ASSERT_EQ(scene.ObjectCount(), 2);
    EXPECT_EQ(ListNames(window), (std::vector<std::string>{"Object_1", "Object_3"}));
    EXPECT_EQ(scene.Objects[1], third);
    // After a deletion nothing is selected, so ShownObject is 0, the window narrows and Delete is
    // disabled again.
    EXPECT_EQ(window.ShownObject(), 0);
    EXPECT_FALSE(window.IsWide());
    EXPECT_FALSE(Find<QPushButton>(window, "cmdDeleteObject")->isEnabled());
    EXPECT_FALSE(scene.PlacementCurrent); // the placed copies named the old indices

    // Nothing selected: nothing to delete and nothing asked.
    const auto asked = ui.calls.size();
    // Called directly because the disabled button would not emit clicked; the call count proves no
    // question was asked.
    window.DeleteObjectClick();
    EXPECT_EQ(ui.calls.size(), asked);
}

TEST_F(ObjectsWindowTest, LeavingOrEnteringTheWindowStoresAndMarksThePlacementStale) {
    frmObjects& window = Objects();
    Find<QPushButton>(window, "cmdAddObject")->click();
    // The density is only typed; switching to the Parameters sub-window must store it.
    Find<QLineEdit>(window, "Density")->setText("7");
    scene.PlacementCurrent = true;
    Main().MDIArea()->setActiveSubWindow(Main().Parameters()->SubWindow());
    EXPECT_EQ(scene.Objects[0].Density, 7.0f);
    EXPECT_FALSE(scene.PlacementCurrent);

    scene.PlacementCurrent = true;
    // Coming back also clears PlacementCurrent, even without an edit in between.
    Main().MDIArea()->setActiveSubWindow(window.SubWindow());
    EXPECT_FALSE(scene.PlacementCurrent);
}

// The list stays where the user put it: adding or choosing a set moves and resizes nothing, and
// the first set's fields grow the window from where it stands (it moves only off the map).
TEST_F(ObjectsWindowTest, AddObjectLeavesTheWindowWhereItIs) {
    // A large main window leaves room beside the terrain map for the widened Objects window.
    Main().resize(1600, 1000);
    frmObjects& window = Objects();
    QMdiSubWindow* frame = window.SubWindow();
    // Lets pending layout and geometry events settle before the map's rectangle is read.
    QApplication::processEvents();
    const QRect map = Main().Terrain()->SubWindow()->geometry();
    const auto text = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
               std::to_string(r.width()) + "x" + std::to_string(r.height());
    };
    // Beside the map, where the grown window fits too (over the Camera window, which the user
    // may well accept).
    frame->move(map.right() + 1, map.top() + 40);
    // The first add widens the window; the check is that its top-left corner stays put.
    const QPoint corner = frame->pos();
    Find<QPushButton>(window, "cmdAddObject")->click();
    QApplication::processEvents();
    EXPECT_EQ(frame->pos(), corner) << text(frame->geometry()) << " map " << text(map);
    const QRect placed = frame->geometry();
    // Later adds and a row change keep the exact rectangle from after the first add, neither
    // moving nor resizing.
    for (int i = 0; i < 3; ++i) {
        Find<QPushButton>(window, "cmdAddObject")->click();
        QApplication::processEvents();
        EXPECT_EQ(frame->geometry(), placed) << text(frame->geometry());
    }
    Find<QListWidget>(window, "ObjectsList")->setCurrentRow(0);
    QApplication::processEvents();
    EXPECT_EQ(frame->geometry(), placed) << text(frame->geometry());
}

TEST_F(ObjectsWindowTest, LibraryObjectsAreOfferedAsUpperCaseGroupAndNameSorted) {
    frmObjects& window = Objects();
    Find<QPushButton>(window, "cmdAddObject")->click();
    Find<QComboBox>(window, "ObjectName")->setEditText("ROCKS - Granite");
    // Set after the window is open, so the combo still holds the old entries until the View menu
    // refills it.
    scene.Library = {Library("trees", "Pine"), Library("Rocks", "Granite"),
                     Library("trees", "Birch")};
    Main().Item("mnuViewObjects")->trigger(); // the View menu refills the list as it shows it
    std::vector<std::string> entries;
    for (int i = 0; i < Find<QComboBox>(window, "ObjectName")->count(); ++i)
        entries.push_back(Find<QComboBox>(window, "ObjectName")->itemText(i).toStdString());
    // Entries read as upper-cased group, a dash, then the name as given, sorted: ROCKS before
    // TREES, Birch before Pine.
    EXPECT_EQ(entries,
              (std::vector<std::string>{"ROCKS - Granite", "TREES - Birch", "TREES - Pine"}));
    // The typed text matches the first entry after refill, so it is kept and selected at index 0.
    EXPECT_EQ(Find<QComboBox>(window, "ObjectName")->currentText(), "ROCKS - Granite");
    EXPECT_EQ(Find<QComboBox>(window, "ObjectName")->currentIndex(), 0);
}

TEST_F(ObjectsWindowTest, MarkerColourComesFromTheColourDialogUnlessCancelled) {
    frmObjects& window = Objects();
    Find<QPushButton>(window, "cmdAddObject")->click();
    std::optional<Colour> answer = Rgb(10, 200, 30);
    Colour offered = 0;
    // The hook records the colour offered to the dialog and returns the prepared answer; an empty
    // optional stands for Cancel.
    window.hooks.chooseColour = [&](Colour current) {
        offered = current;
        return answer;
    };
    Find<QPushButton>(window, "MarkerCol")->click();
    // The first click offers the default red and takes 10,200,30.
    EXPECT_EQ(offered, Rgb(255, 0, 0));
    answer.reset();
    Find<QPushButton>(window, "MarkerCol")->click();
    // The second click is cancelled, yet it offers the colour taken before, so the cancel left the
    // chosen colour in place; StoreForm then shows it reached the set.
    EXPECT_EQ(offered, Rgb(10, 200, 30));
    window.StoreForm();
    EXPECT_EQ(scene.Objects[0].MarkerColour, Rgb(10, 200, 30));
}

// Paint must match a marker colour exactly, so the button shows exactly that colour, whatever
// the shape (the button stays usable when the copies count is not).
TEST_F(ObjectsWindowTest, MarkerColourButtonShowsTheExactColour) {
    frmObjects& window = Objects();
    Find<QPushButton>(window, "cmdAddObject")->click();
    // Point disables the copy count and Image Map enables it, so both states of the form are
    // checked.
    for (const char* shape : {"Point", "Image Map"}) {
        Find<QComboBox>(window, "shpType")->setCurrentText(shape);
        emit Find<QComboBox>(window, "shpType")
            ->activated(Find<QComboBox>(window, "shpType")->currentIndex());
        for (const Colour colour : {Rgb(255, 0, 0), Rgb(0, 200, 0), Rgb(12, 34, 56)}) {
            window.hooks.chooseColour = [colour](Colour) { return std::optional(colour); };
            Find<QPushButton>(window, "MarkerCol")->click();
            QApplication::processEvents();
            // Grabs the button as rendered and samples its centre and two points either side, so a
            // gradient or border tint would show as a mismatch.
            const QImage shown = Find<QPushButton>(window, "MarkerCol")->grab().toImage();
            const QPoint centre = shown.rect().center();
            for (const QPoint at : {centre, centre + QPoint(-8, -3), centre + QPoint(8, 3)}) {
                const QColor c = shown.pixelColor(at);
                EXPECT_EQ(Rgb(c.red(), c.green(), c.blue()), colour)
                    << shape << ": drawn " << c.red() << "," << c.green() << "," << c.blue();
            }
        }
    }
}

TEST_F(ObjectsWindowTest, PlotOnTerrainPlacesAndMarksEveryCopyInItsSetsColour) {
    scene.Library = {Library("Trees", "Pine")};
    frmObjects& window = Objects();
    Find<QPushButton>(window, "cmdAddObject")->click();
    Find<QComboBox>(window, "ObjectName")->setEditText("TREES - Pine");
    Find<QComboBox>(window, "shpType")->setCurrentText("Line");
    emit Find<QComboBox>(window, "shpType")
        ->activated(Find<QComboBox>(window, "shpType")->currentIndex());
    // Five copies on a line from 0,10 to 100,10 with XYVar 0 give evenly spaced copies 100 / (5 -
    // 1) = 25 apart: x = 0, 25, 50, 75, 100.
    Find<QLineEdit>(window, "Density")->setText("5");
    Find<QLineEdit>(window, "px1")->setText("0");
    Find<QLineEdit>(window, "py1")->setText("10");
    Find<QLineEdit>(window, "px2")->setText("100");
    Find<QLineEdit>(window, "py2")->setText("10");
    Find<QLineEdit>(window, "XYVar")->setText("0");
    window.hooks.chooseColour = [](Colour) { return std::optional<Colour>(Rgb(0, 0, 255)); };
    Find<QPushButton>(window, "MarkerCol")->click();
    // Zoom 4 gives a pen width of 3, matching the MarkPenWidth table below.
    scene.MapZoom = 4;

    std::vector<PlacedMark> marks;
    int pen = 0;
    // Replaces drawing on the map with capturing the marks and pen width handed over after
    // placement.
    window.hooks.markPlaced = [&](const std::vector<PlacedMark>& m, int width) {
        marks = m;
        pen = width;
    };
    Find<QPushButton>(window, "cmdPlot")->click();
    EXPECT_TRUE(scene.PlacementCurrent);
    ASSERT_EQ(marks.size(), 5u);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        EXPECT_DOUBLE_EQ(marks[i].X, 25.0 * static_cast<double>(i));
        EXPECT_DOUBLE_EQ(marks[i].Y, 10.0);
        EXPECT_EQ(marks[i].MarkerColour, Rgb(0, 0, 255));
    }
    EXPECT_EQ(pen, 3);

    // An aborted run marks nothing.
    marks.clear();
    scene.PlacementCurrent = false;
    // Abort as the first copy starts.
    ui.cancelAfterProgressCalls = static_cast<int>(std::count_if(
        ui.calls.begin(), ui.calls.end(), [](const UiCall& c) { return c.kind == "progress"; }));
    Find<QPushButton>(window, "cmdPlot")->click();
    ASSERT_TRUE(ui.CancelRequested());
    EXPECT_TRUE(marks.empty());
}

TEST(MarkPenWidth, GrowsWithTheZoomFromTwoOn) {
    // Zooms below 2 give width 1; the other rows pin 2 to 2, 4 to 3, 5 and 7 to 4, and 64 to 33.
    const std::pair<float, int> cases[] = {{0.5f, 1}, {1, 1}, {1.99f, 1}, {2, 2},
                                           {4, 3},    {5, 4}, {7, 4},     {64, 33}};
    for (const auto& [zoom, width] : cases) EXPECT_EQ(MarkPenWidth(zoom), width) << zoom;
}

TEST(PlacedMarks, SkipCopiesWhoseSetIsGone) {
    SceneState scene;
    scene.Objects.resize(1);
    scene.Objects[0].MarkerColour = Rgb(1, 2, 3);
    PlacedInstance kept;
    // ObjectIndex counts from 1, so 1 names Objects[0] and 2 names a set that does not exist.
    kept.ObjectIndex = 1;
    kept.Position = {4, 5, 6, 0, 0, 0};
    PlacedInstance orphan;
    orphan.ObjectIndex = 2;
    scene.PlacedInstances = {kept, orphan};
    const auto marks = PlacedMarks(scene);
    ASSERT_EQ(marks.size(), 1u);
    // The mark takes X and Y from the first two Position values and the colour from its set.
    EXPECT_EQ(marks[0].X, 4.0);
    EXPECT_EQ(marks[0].Y, 5.0);
    EXPECT_EQ(marks[0].MarkerColour, Rgb(1, 2, 3));
}

TEST_F(ObjectsWindowTest, LoadingASceneRefreshesTheListAndForgetsASetItNoLongerHas) {
    // Seeds a program folder and the working folders under the fixture's home, so Scenes/Demo.sce
    // exists to open.
    ASSERT_TRUE(SeedProgramFolder(home.path().string(), ARBOLITH_DATA_DIR).Done());
    CreateWorkingFolders(home.path().string());
    frmObjects& window = Objects();
    // Thirty sets make the shown set number 30, beyond what the loaded scene holds, so loading
    // must drop it.
    for (int i = 0; i < 30; ++i) Find<QPushButton>(window, "cmdAddObject")->click();
    ASSERT_EQ(window.ShownObject(), 30);

    ASSERT_TRUE(Main().OpenScene((home.path() / "Scenes" / "Demo.sce").string()));
    ASSERT_GT(scene.ObjectCount(), 0);
    ASSERT_LT(scene.ObjectCount(), 30);
    std::vector<std::string> names;
    for (const SceneObject& set : scene.Objects) names.push_back(set.Name);
    EXPECT_EQ(ListNames(window), names);
    EXPECT_EQ(window.ShownObject(), 0);
    EXPECT_FALSE(window.IsWide());

    // A set that still exists is shown from the new scene, and leaving the window keeps it.
    Find<QListWidget>(window, "ObjectsList")->setCurrentRow(0);
    const SceneObject loaded = scene.Objects[0];
    Main().OpenScene((home.path() / "Scenes" / "Demo.sce").string());
    // Set 1 still exists after the reload, so it stays shown and its fields are read from the new
    // scene.
    EXPECT_EQ(window.ShownObject(), 1);
    EXPECT_EQ(Find<QLineEdit>(window, "Description")->text().toStdString(), loaded.Name);
    // Leaving stores the form; equality with the loaded copy shows the refreshed fields did not
    // alter the set.
    Main().MDIArea()->setActiveSubWindow(Main().Parameters()->SubWindow());
    EXPECT_EQ(scene.Objects[0], loaded);
}

// Save As straight after an edit, with the focus still in the window: the file holds what the
// window shows, whichever window holds the edit.
TEST_F(ObjectsWindowTest, SaveAsRightAfterAnEditWritesTheEdit) {
    struct Case {
        const char* edit;
        std::function<void(frmMain&)> make;
        const char* line;
    };
    // Each case makes one edit without leaving the field, then triggers Save As and looks for the
    // matching line, with its CRLF ending, in the file written.
    const Case cases[] = {
        {"Distribution Shape",
         [](frmMain& main) {
             QComboBox& shape = *Find<QComboBox>(main.Objects(), "shpType");
             shape.setCurrentIndex(shape.findText("Image Map"));
             emit shape.activated(shape.currentIndex());
         },
         "ObjectShape= 7\r\n"},
        {"Density typed, field not left",
         [](frmMain& main) { Find<QLineEdit>(main.Objects(), "Density")->setText("25"); },
         "ObjectDensity= 25\r\n"},
        {"water level typed in the World window",
         [](frmMain& main) {
             main.ShowWorldWindow();
             Find<QLineEdit>(main.POVWorld(), "WaterLevelBox")->setText("3.5");
         },
         "Waterlevel= 3.5\r\n"},
    };
    frmObjects& window = Objects();
    Find<QPushButton>(window, "cmdAddObject")->click();
    Find<QComboBox>(window, "shpType")
        ->setCurrentIndex(Find<QComboBox>(window, "shpType")->findText("Ellipse"));
    emit Find<QComboBox>(window, "shpType")
        ->activated(Find<QComboBox>(window, "shpType")->currentIndex());
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        c.make(Main());
        // A fresh file for each case, its path queued as the save dialog's answer.
        const std::string path = home.File("saved" + std::to_string(++n) + ".sce");
        dialogs.answers.push_back(path);
        Main().Item("mnuFileSaveAs")->trigger();
        EXPECT_NE(ReadFileBytes(path).find(c.line), std::string::npos);
    }
}

} // namespace
} // namespace arbolith::testing
