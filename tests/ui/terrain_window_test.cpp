/*
 * Exercises the terrain map window against a scene whose heights the fixture sets directly. Clicks
 * and moves go to the picture widget in map pixels, with the row counted down from the top, so
 * ground y is 256 minus the row. The tests check the coordinates read out in the window's fields
 * and labels. They also check what the clicks write into the scene's camera, target, zoom and
 * offsets, the callbacks in Links that feed other windows, the overlays drawn on the picture and
 * its pixel colours. Most tests build on Terrain(), which must run before any click so that the
 * map shows the flat terrain.
 */
#include "ui_fixture.h"

#include "terrain/terrain_map.h"
#include "ui/TerrainPicture.h"
#include "ui/frmObjects.h"
#include "ui/frmPOVWorld.h"
#include "ui/frmParameters.h"
#include "ui/frmTerrain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <optional>

namespace arbolith::testing {
namespace {

// Shared helpers: building a flat terrain, clicking the map, and reading text fields and pixel
// colours.
class TerrainWindowTest : public UiFixture {
  protected:
    // A terrain of height 5 everywhere, water at 0.
    frmTerrain& Terrain() {
        frmMain& main = Main();
        // The window title is built from this file name, so this name gives "Terrain: flat
        // five.ter".
        scene.TerrainFile = "/terrains/flat five.ter";
        for (int x = 0; x < 257; ++x)
            for (int y = 0; y < 257; ++y) scene.Terrain.at(x, y) = 5;
        // With minimum and maximum both 5 and the water at 0, every sample is flat ground above
        // water and the whole map draws black.
        scene.MinAltitude = scene.MaxAltitude = 5;
        // The terrain is changed behind the window's back, so it is redrawn here explicitly.
        main.Terrain()->DrawTerrainForm();
        return *main.Terrain();
    }
    static void Click(frmTerrain& window, Qt::MouseButton button, int column, int row) {
        QTest::mouseClick(Find<TerrainPicture>(window, "picTerrain"), button, {},
                          QPoint(column, row));
    }
    static std::string Text(const QLineEdit* box) { return box->text().toStdString(); }
    static std::string Text(const QLabel* label) { return label->text().toStdString(); }
    Colour Pixel(const frmTerrain& window, int column, int row) {
        const QColor c =
            Find<TerrainPicture>(window, "picTerrain")->Picture().pixelColor(column, row);
        return Rgb(c.red(), c.green(), c.blue());
    }
};

TEST_F(TerrainWindowTest, OpensAtStartAndDrawsTheTerrainLoaded) {
    frmMain& main = Main();
    frmTerrain& window = *main.Terrain();
    ASSERT_TRUE(window.SubWindow());
    EXPECT_TRUE(window.SubWindow()->isVisible());
    EXPECT_EQ(window.windowTitle().toStdString(), "Terrain Window");
    // No terrain file: a blank map.
    main.LoadTerrain();
    // LoadTerrain with no terrain file leaves a blank map filled with the background colour.
    EXPECT_EQ(Pixel(window, 128, 128), TerrainMapImage::kBackground);

    Terrain();
    EXPECT_EQ(window.windowTitle().toStdString(), "Terrain: flat five.ter");
    EXPECT_EQ(Pixel(window, 128, 128), Rgb(0, 0, 0)); // flat above water: black
    EXPECT_EQ(Text(Find<QLabel>(window, "ZoomAmount")), " Zoom: 1.00");
}

TEST_F(TerrainWindowTest, CameraModeClicksMoveCameraAndTargetOnTheGround) {
    frmTerrain& window = Terrain();
    frmParameters& camera = *Main().Parameters();
    Find<QLineEdit>(window, "FixHeight")->setText("10");
    // Row 196 is 256 minus 60, so the click reads back as x 40, y 60.
    Click(window, Qt::LeftButton, 40, 256 - 60);
    EXPECT_EQ(Text(Find<QLineEdit>(window, "X")), "40");
    EXPECT_EQ(Text(Find<QLineEdit>(window, "Y")), "60");
    // The Z field shows the ground height 5 plus the fixed height 10, which is 15. The stored
    // camera height, 16, is one higher, and the Camera window shows the same 16.
    EXPECT_EQ(Text(Find<QLineEdit>(window, "Z")), "15");
    EXPECT_EQ(scene.Camera.X, 40);
    EXPECT_EQ(scene.Camera.Y, 60);
    EXPECT_EQ(scene.Camera.Z, 16);
    EXPECT_EQ(Text(Find<QLineEdit>(camera, "CamZ")), "16");

    Find<QLineEdit>(window, "FixHeight")->setText("0");
    // With fixed height 0, the target lands on ground 5 and is stored one higher, at 6. Because it
    // lies at the camera's y, the heading is 90.
    Click(window, Qt::RightButton, 140, 256 - 60); // target due east
    EXPECT_EQ(scene.Target.X, 140);
    EXPECT_EQ(scene.Target.Z, 6);
    EXPECT_EQ(Text(Find<QLineEdit>(camera, "CamHead")), "90");
    EXPECT_EQ(Text(Find<QLineEdit>(camera, "TarX")), "140");
    // The view marks start at the new camera.
    const MapOverlays& marks = Find<TerrainPicture>(window, "picTerrain")->Overlays();
    EXPECT_DOUBLE_EQ(marks.CamLineCentre.X1, 40);
    EXPECT_DOUBLE_EQ(marks.CamLineCentre.X2, 140);
    EXPECT_DOUBLE_EQ(marks.LineX.X1, 140); // cross-hair at the last click
}

TEST_F(TerrainWindowTest, ZoomModeStepsBetweenItsLimitsAndResetRestores) {
    frmTerrain& window = Terrain();
    Find<QRadioButton>(window, "fxZoom")->click();
    // Each left click doubles the zoom: six doublings take it from 1 to 64, and the seventh leaves
    // it at that limit.
    for (int i = 0; i < 7; ++i) Click(window, Qt::LeftButton, 128, 128);
    EXPECT_EQ(scene.MapZoom, 64);
    EXPECT_EQ(Text(Find<QLabel>(window, "ZoomAmount")), " Zoom: 64.00");
    // Each right click halves the zoom: seven halvings reach 0.5, and the last two leave it there.
    for (int i = 0; i < 9; ++i) Click(window, Qt::RightButton, 128, 128);
    EXPECT_EQ(scene.MapZoom, 0.5f);
    EXPECT_EQ(Text(Find<QLabel>(window, "ZoomAmount")), " Zoom: 0.50");
    Find<QPushButton>(window, "ResetButton")->click();
    EXPECT_EQ(scene.MapZoom, 1);
    EXPECT_EQ(scene.MapOffsetX, 0);
    EXPECT_EQ(scene.MapOffsetY, 0);

    Find<QRadioButton>(window, "fxCentre")->click();
    Click(window, Qt::LeftButton, 200, 20); // left does nothing in centre mode
    EXPECT_EQ(scene.MapOffsetX, 0);
    // A right click centres the map on the clicked point: the x offset is 200 minus 128, which is
    // 72, and the y offset is 128 minus 20, which is 108.
    Click(window, Qt::RightButton, 200, 20);
    EXPECT_EQ(scene.MapOffsetX, 72);
    EXPECT_EQ(scene.MapOffsetY, 108);
}

TEST_F(TerrainWindowTest, CoordinateAndTrajectoryModesFeedTheLinkedWindows) {
    frmTerrain& window = Terrain();
    AddObjectSet(scene);
    scene.Objects[0].Shape = ObjectShape::Ellipse; // around (100, 100)
    scene.Objects[0].Coord1 = {100, 100, 0, 0, 0, 0};
    int shown = 0;
    std::vector<std::string> calls;
    // The Links callbacks are replaced with recorders, so the test sees exactly what would be sent
    // to the Objects List and Trajectories windows.
    window.Links.ShownObjectSet = [&] { return shown; };
    window.Links.SetObjectCoord1 = [&](float x, float y, float z) {
        calls.push_back("1:" + std::to_string(int(x)) + "," + std::to_string(int(y)) + "," +
                        std::to_string(int(z)));
    };
    window.Links.SetObjectCoord2 = [&](float x, float y, std::optional<float> z) {
        calls.push_back("2:" + std::to_string(int(x)) + "," + std::to_string(int(y)) +
                        (z ? ",z" : ""));
    };
    window.Links.SetTrajectoryPoint = [&](bool target, float x, float, float) {
        calls.push_back(std::string(target ? "T:" : "C:") + std::to_string(int(x)));
    };
    Find<QRadioButton>(window, "fxCoords")->click();
    // While ShownObjectSet returns 0, a click in coordinate mode sends nothing.
    Click(window, Qt::LeftButton, 103, 256 - 104); // Objects List hidden: nothing happens
    shown = 1;
    // The left click sends the first corner at x 103, y 104 and the ground height 5.
    Click(window, Qt::LeftButton, 103, 256 - 104);
    // For this ellipse set, the right click sends the second coordinate as 10,10 with no height,
    // which the recorder shows as "2:10,10".
    Click(window, Qt::RightButton, 103, 256 - 104);
    EXPECT_EQ(Find<TerrainPicture>(window, "picTerrain")->Overlays().CircleMarker.Shape,
              MapMark::Kind::Ellipse);
    Find<QRadioButton>(window, "fxTrajectory")->click();
    // In trajectory mode, the left click sets a camera point and the right click sets a target
    // point. Only x is recorded: 7 and 9.
    Click(window, Qt::LeftButton, 7, 100);
    Click(window, Qt::RightButton, 9, 100);
    EXPECT_EQ(calls, (std::vector<std::string>{"1:103,104,5", "2:10,10", "C:7", "T:9"}));
    EXPECT_EQ(scene.Camera.X, 0); // the camera stayed where it was
}

TEST_F(TerrainWindowTest, PointerReadOutsAndDraggingMoveTheCrossHair) {
    frmTerrain& window = Terrain();
    // A hover with no button held only updates the x and y labels. The coordinate fields stay
    // empty.
    QMouseEvent hover(QEvent::MouseMove, QPointF(30, 256 - 70), QPointF(30, 256 - 70), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Find<TerrainPicture>(window, "picTerrain"), &hover);
    EXPECT_EQ(Text(Find<QLabel>(window, "xBox")), " x: 30");
    EXPECT_EQ(Text(Find<QLabel>(window, "yBox")), " y: 70");
    EXPECT_EQ(Text(Find<QLineEdit>(window, "X")), "");
    Find<QLineEdit>(window, "FixHeight")
        ->setText("10"); // dragging reads the surface without the fixed height
    // Dragging with the left button held fills the fields as a click would. Z shows the surface
    // height 5, not 5 plus the fixed height 10.
    QMouseEvent drag(QEvent::MouseMove, QPointF(50, 256 - 90), QPointF(50, 256 - 90), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Find<TerrainPicture>(window, "picTerrain"), &drag);
    EXPECT_EQ(Text(Find<QLineEdit>(window, "X")), "50");
    EXPECT_EQ(Text(Find<QLineEdit>(window, "Y")), "90");
    EXPECT_EQ(Text(Find<QLineEdit>(window, "Z")), "5");
    // The horizontal cross-hair line follows the drag to row 166, which is 256 minus 90.
    EXPECT_DOUBLE_EQ(Find<TerrainPicture>(window, "picTerrain")->Overlays().LineY.Y1, 256 - 90);
}

TEST_F(TerrainWindowTest, LeavingTheCameraWindowMovesTheCameraMarks) {
    frmTerrain& window = Terrain();
    frmMain& main = Main();
    // The typed CamX reaches the map only once focus moves to another window; the test expects the
    // camera line to start at 77 after that.
    main.ShowCameraWindow();
    Find<QLineEdit>(main.Parameters(), "CamX")->setText("77");
    main.ShowRenderWindow();
    EXPECT_DOUBLE_EQ(Find<TerrainPicture>(window, "picTerrain")->Overlays().CamLineCentre.X1, 77);
}

TEST_F(TerrainWindowTest, ColouringOptionsRedrawTheMap) {
    frmTerrain& window = Terrain();
    // Map row 156 is y 100, and with the maximum raised to 60 the spike is the highest point and
    // draws white.
    scene.Terrain.at(100, 100) = 60; // a spike: steep beside it
    scene.MaxAltitude = 60;
    Find<QCheckBox>(window, "QuickDisplay")->click(); // full detail
    EXPECT_EQ(Pixel(window, 100, 156), Rgb(255, 255, 255));
    Find<QRadioButton>(window, "UseSlope")->click();
    // Slope shading colours the cell beside the spike strongly red, while flat ground far away
    // stays black.
    EXPECT_GT(RedOf(Pixel(window, 101, 156)), 200);
    EXPECT_EQ(Pixel(window, 30, 30), Rgb(0, 0, 0));

    // Placed copies marked on the map stay until the next redraw.
    window.PlotMapPoint(30, 30, Rgb(255, 0, 0), 3);
    EXPECT_EQ(Pixel(window, 31, 31), Rgb(255, 0, 0));
    Find<QPushButton>(window, "ReDrawButton")->click();
    EXPECT_EQ(Pixel(window, 31, 31), Rgb(0, 0, 0));
}

// A copy, its set's outline, the camera and the water all sit where the terrain puts them:
// north (high y) at the top of the map, whatever the zoom.
TEST_F(TerrainWindowTest, PlottedCopiesOutlineCameraAndWaterShareTheMapsOrientation) {
    frmTerrain& window = Terrain();
    // A pond in the north-west corner only.
    for (int x = 0; x < 60; ++x)
        for (int y = 190; y < 257; ++y) scene.Terrain.at(x, y) = -5;
    scene.MinAltitude = -5;
    LibraryObject oak;
    oak.Group = "Trees";
    oak.Name = "Oak";
    scene.Library = {oak};
    SceneObject set = scene.ObjectTemplate;
    set.Name = "One oak";
    set.Type = "TREES - Oak";
    set.Shape = ObjectShape::Point; // one copy at Coord1
    set.Density = 1;
    set.XYvariance = 0;
    set.Coord1 = {90, 220, 0};
    set.MarkerColour = Rgb(255, 0, 255);
    scene.Objects = {set};
    // The change is announced so that the windows pick up the new object set.
    document.AnnouncePartChanged(ScenePart::ObjectSets);
    scene.Camera = {90, 220, 10};
    scene.Target = {90, 100, 5};
    Main().Parameters()->UpdateParameters(); // the Camera window shows what the map draws

    struct View {
        float zoom;
        std::int32_t offsetX, offsetY;
    };
    // The second view uses zoom 2 and offsets 40 and 250. The oak is then drawn at column 180
    // minus 40, which is 140, and row 256 minus (440 minus 250), which is 66.
    for (const View view : {View{1, 0, 0}, View{2, 40, 250}}) {
        SCOPED_TRACE(view.zoom);
        scene.MapZoom = view.zoom;
        scene.MapOffsetX = view.offsetX;
        scene.MapOffsetY = view.offsetY;
        scene.PlacementCurrent = false;
        Find<QPushButton>(window, "ReDrawButton")->click();
        Main().ShowObjectsWindow();
        Find<QListWidget>(Main().Objects(), "ObjectsList")->setCurrentRow(0);
        Find<QPushButton>(Main().Objects(), "cmdPlot")->click();
        ASSERT_EQ(scene.PlacedInstances.size(), 1u);
        ASSERT_EQ(Main().Objects()->ShownObject(), 1);
        window.Plotshapes();

        // Expected from the view alone: column x * zoom - offset, row 256 - (y * zoom - offset).
        const int column = static_cast<int>(90 * view.zoom) - view.offsetX;
        const int row = 256 - (static_cast<int>(220 * view.zoom) - view.offsetY);
        ASSERT_TRUE(TerrainMapImage::Contains(column, row));
        EXPECT_EQ(Pixel(window, column, row), Rgb(255, 0, 255));
        // Row 256 minus row is where the mark would fall if y were not flipped, so no magenta may
        // appear there.
        EXPECT_NE(Pixel(window, column, 256 - row), Rgb(255, 0, 255)); // not mirrored

        const MapMark& outline =
            Find<TerrainPicture>(window, "picTerrain")->Overlays().CircleMarker;
        EXPECT_DOUBLE_EQ(outline.Left + outline.Width / 2, column);
        EXPECT_DOUBLE_EQ(outline.Top + outline.Height / 2, row);
        const MapLine& camera =
            Find<TerrainPicture>(window, "picTerrain")->Overlays().CamLineCentre;
        EXPECT_DOUBLE_EQ(camera.X1, column);
        EXPECT_DOUBLE_EQ(camera.Y1, row);
        // The target at y 100 lies south of the camera at y 220, so the line's end is further down
        // the picture, at a larger row.
        EXPECT_GT(camera.Y2, camera.Y1); // the target lies south: further down the map

        // The pond (a sample the quick map draws) is tinted in the north-west; the mirrored
        // place in the south-west stays dry.
        const int pondColumn = static_cast<int>(40 * view.zoom) - view.offsetX;
        // The pond sample at 40,232 lands at column 40, row 24 at zoom 1, and at column 40, row 42
        // at zoom 2.
        const int pondRow = 256 - (static_cast<int>(232 * view.zoom) - view.offsetY);
        const auto tinted = [](Colour c) { return BlueOf(c) > RedOf(c); };
        EXPECT_TRUE(tinted(Pixel(window, pondColumn, pondRow)));
        EXPECT_FALSE(tinted(Pixel(window, pondColumn, 256 - pondRow)));
    }
}

// The map follows the water level and the heights wherever they are changed: in the World
// window or straight in the scene (a scene opened, a Terragen script, an undo).
TEST_F(TerrainWindowTest, WaterLevelAndTerrainChangesShadeTheMapAgain) {
    frmTerrain& window = Terrain();
    const Colour dry = Rgb(0, 0, 0);
    ASSERT_EQ(Pixel(window, 128, 128), dry);
    // A redraw may come later than the change, so the centre pixel is polled for up to 3 seconds
    // until it turns wet or dry.
    const auto shownSoon = [&](bool wet) {
        return QTest::qWaitFor([&] { return (Pixel(window, 128, 128) != dry) == wet; }, 3000);
    };

    Main().Item("mnuPOVWorld")->trigger();
    frmPOVWorld& world = *Main().POVWorld();
    Find<QLineEdit>(world, "WaterLevelBox")->setText("10");
    emit Find<QLineEdit>(world, "WaterLevelBox")->editingFinished();
    ASSERT_TRUE(shownSoon(true));
    // Ground at 5 under water at 10 is shaded as MapSampleColour gives for those two heights.
    EXPECT_EQ(Pixel(window, 128, 128), MapSampleColour(5, 10, 0));
    // Closed, so that its fields are not stored over the changes below.
    world.SubWindow()->close();

    // Changed by anything else, announced as every change is.
    scene.Waterlevel = 0;
    // Direct scene edits reach the map only through the announcement; without it the colour would
    // not change.
    document.AnnouncePartChanged(ScenePart::World);
    EXPECT_TRUE(shownSoon(false));

    scene.Waterlevel = 10;
    document.AnnouncePartChanged(ScenePart::World);
    ASSERT_TRUE(shownSoon(true));
    for (int x = 0; x < 257; ++x)
        for (int y = 0; y < 257; ++y) scene.Terrain.at(x, y) = 20; // the ground rises above it
    scene.MinAltitude = scene.MaxAltitude = 20;
    document.AnnouncePartChanged(ScenePart::Terrain);
    EXPECT_TRUE(shownSoon(false));
}

} // namespace
} // namespace arbolith::testing
