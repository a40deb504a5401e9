/*
 * Checks the overlays that PlotOverlays draws on the 256-pixel map from a SceneState and
 * OverlayInputs: cross-hair lines, camera view lines, a shown set's marker and outline, and a
 * trajectory frame's line and marker. The expected numbers show the scene-to-screen mapping. At
 * zoom 1 with no offset a point (x, y) lands at (x, 256 - y). With MapZoom and MapOffset it lands
 * at (x * zoom - offsetX, 256 - (y * zoom - offsetY)).
 */
#include "terrain/directions.h"
#include "terrain/map_overlays.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arbolith {
namespace {

// Every overlay line is checked for being visible and for both end points to within 1e-6 pixels.
void ExpectLine(const MapLine& line, double x1, double y1, double x2, double y2) {
    EXPECT_TRUE(line.Visible);
    EXPECT_NEAR(line.X1, x1, 1e-6);
    EXPECT_NEAR(line.Y1, y1, 1e-6);
    EXPECT_NEAR(line.X2, x2, 1e-6);
    EXPECT_NEAR(line.Y2, y2, 1e-6);
}

TEST(MapOverlays, CrossHairAndCameraViewFollowTheSceneAndZoom) {
    SceneState scene;
    scene.Camera = {100, 50, 0, 0, 0, 0};
    scene.Target = {100, 150, 0, 0, 0, 0};
    scene.Direction.X = 90;
    scene.CameraZoom = 1; // 45 degrees either side
    OverlayInputs inputs;
    inputs.CrossX = 30;
    inputs.CrossY = 40;
    MapOverlays marks = PlotOverlays(scene, inputs);
    // The cross-hair spans the whole map: a vertical line at x 30 and a horizontal one at 256 - 40
    // = 216.
    ExpectLine(marks.LineX, 30, 0, 30, 256);
    ExpectLine(marks.LineY, 0, 216, 256, 216);
    // The centre line runs from the camera (100, 206) to the target (100, 106). The side lines
    // instead point along Direction.X, where 90 is screen +X, and are each 150 pixels long at 45
    // degrees either side, hence the offsets of 150 / sqrt(2).
    ExpectLine(marks.CamLineCentre, 100, 206, 100, 106);
    const double d = 150 / std::sqrt(2.0);
    ExpectLine(marks.CamLine1, 100, 206, 100 + d, 206 + d);
    ExpectLine(marks.CamLine2, 100, 206, 100 + d, 206 - d);
    EXPECT_EQ(marks.CircleMarker.Shape, MapMark::Kind::Hidden);
    EXPECT_FALSE(marks.FrameLine.Visible);

    // Zoomed in the view lines keep their length on screen.
    scene.MapZoom = 2;
    scene.MapOffsetX = 100;
    scene.MapOffsetY = 0;
    marks = PlotOverlays(scene, inputs);
    // With zoom 2 and offset (100, 0) the camera moves to (200 - 100, 256 - 100) = (100, 156),
    // while the side lines keep the same offsets d.
    ExpectLine(marks.CamLine1, 100, 156, 100 + d, 156 + d);
}

TEST(MapOverlays, SetShapesAndTheirLook) {
    SceneState scene;
    SceneObject set;
    set.Coord1 = {100, 100, 0, 0, 0, 0};
    set.Coord2 = {20, 10, 0, 0, 0, 0};
    OverlayInputs inputs;
    inputs.ShownSet = &set;
    scene.MapZoom = 2;
    scene.MapOffsetX = 100;
    scene.MapOffsetY = 100;

    set.Shape = ObjectShape::Ellipsoid; // 40 x 20 pixels around (100, 156), hatched
    MapOverlays marks = PlotOverlays(scene, inputs);
    EXPECT_EQ(marks.CircleMarker.Shape, MapMark::Kind::Ellipse);
    EXPECT_EQ(marks.CircleMarker.Look, MapMark::Style::Area);
    // Left 80 and top 146 centre the 40 x 20 box on (100, 156), the screen point of Coord1 (100,
    // 100) at zoom 2 with offset (100, 100).
    EXPECT_DOUBLE_EQ(marks.CircleMarker.Left, 80);
    EXPECT_DOUBLE_EQ(marks.CircleMarker.Top, 146);
    EXPECT_DOUBLE_EQ(marks.CircleMarker.Width, 40);

    set.Shape = ObjectShape::Box1; // from (100,100) to (20,10): corners in either order
    marks = PlotOverlays(scene, inputs);
    EXPECT_EQ(marks.CircleMarker.Shape, MapMark::Kind::Rectangle);
    // Coord2 (20, 10) maps to (40 - 100, 256 - (20 - 100)) = (-60, 336). The rectangle's corner
    // takes the smaller of each pair, (-60, 156), and it spans 100 - (-60) = 160 by 336 - 156 =
    // 180.
    EXPECT_DOUBLE_EQ(marks.CircleMarker.Left, -60);
    EXPECT_DOUBLE_EQ(marks.CircleMarker.Top, 156);
    EXPECT_DOUBLE_EQ(marks.CircleMarker.Width, 160);
    EXPECT_DOUBLE_EQ(marks.CircleMarker.Height, 180);

    set.Shape = ObjectShape::Line; // circle at Coord #1 and a line to Coord #2
    marks = PlotOverlays(scene, inputs);
    EXPECT_EQ(marks.CircleMarker.Look, MapMark::Style::Outline);
    // Point1 joins the same two screen points, (100, 156) and (-60, 336).
    ExpectLine(marks.Point1, 100, 156, -60, 336);

    set.Shape = ObjectShape::ImageMap; // no shape of its own
    marks = PlotOverlays(scene, inputs);
    EXPECT_EQ(marks.CircleMarker.Shape, MapMark::Kind::Hidden);
    EXPECT_FALSE(marks.Point1.Visible);
}

TEST(MapOverlays, PointSetOutlinesItsLibraryObjectFootprint) {
    SceneState scene;
    LibraryObject tree;
    tree.Group = "Trees";
    tree.Name = "Oak";
    tree.BBox = {4, 2, 0, 0, 0, 0};
    tree.BBoxO = {1, 0, 0, 0, 0, 0};
    scene.Library.push_back(tree);
    SceneObject set;
    set.Shape = ObjectShape::Point;
    set.Type = "TREES - Oak";
    set.Coord1 = {50, 60, 0, 0, 0, 0};
    set.Scale = {2, 1, 1, 0, 0, 0};
    set.Rotation.Z = 90;
    OverlayInputs inputs;
    inputs.ShownSet = &set;
    MapOverlays marks = PlotOverlays(scene, inputs);
    // Corner (-1 * 2, -1) turned by 90 degrees clockwise becomes (-1, 2).
    float x = -2, y = -1;
    RotateXY(x, y, 90);
    ASSERT_TRUE(marks.sqLine[0].Visible);
    // The expected corner is the turned offset added to Coord1 (50, 60), rounded to whole pixels
    // and flipped against 256, as this set is shown at zoom 1 without offset.
    EXPECT_DOUBLE_EQ(marks.sqLine[0].X1, std::nearbyint(50 + x));
    EXPECT_DOUBLE_EQ(marks.sqLine[0].Y1, 256 - std::nearbyint(60 + y));
    EXPECT_DOUBLE_EQ(marks.sqLine[3].X2, marks.sqLine[0].X1); // closed outline

    set.Type = "Trees - Oak"; // the group is matched upper-case only
    marks = PlotOverlays(scene, inputs);
    EXPECT_FALSE(marks.sqLine[0].Visible);
    // Without a library match the set falls back to a plain circle marker.
    EXPECT_EQ(marks.CircleMarker.Shape, MapMark::Kind::Circle);
}

TEST(MapOverlays, TrajectoryFrameLineAndMarker) {
    SceneState scene;
    TrajectoryPoint frame;
    frame.PosX = 10;
    frame.PosY = 20;
    frame.TarX = 30;
    frame.TarY = 40;
    OverlayInputs inputs;
    inputs.ShownFrame = &frame;
    const MapOverlays marks = PlotOverlays(scene, inputs);
    ExpectLine(marks.FrameLine, 10, 236, 30, 216);
    // The frame marker is an 8-pixel square centred on the position's screen point (10, 236), so
    // its corner is (6, 232); the line ends at the target's screen point (30, 216).
    EXPECT_DOUBLE_EQ(marks.FrameMarker.Left, 6);
    EXPECT_DOUBLE_EQ(marks.FrameMarker.Top, 232);
    EXPECT_DOUBLE_EQ(marks.FrameMarker.Width, 8);
}

} // namespace
} // namespace arbolith
