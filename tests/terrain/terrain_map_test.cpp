/*
 * Checks the map view's conversions between map pixels and terrain coordinates, its zoom and
 * centring steps, the colours DrawTerrainMap paints for altitude, contours, water, slope and quick
 * mode, and how map clicks become points and second coordinates of an object. Two helpers build
 * flat and ramp scenes that carry a terrain file name, because a scene without one is only
 * cleared. Each test builds its own SceneState, SilentUi and image, so no state passes between
 * tests.
 */
#include "core/ui.h"
#include "terrain/map_clicks.h"
#include "terrain/map_view.h"
#include "terrain/terrain_map.h"
#include "terrain_scene.h"

#include <gtest/gtest.h>

#include <set>

namespace arbolith {
namespace {

// Every grid point gets the same height, FitAltitudeRange sets the altitude range from the grid,
// and the file name lets DrawTerrainMap draw instead of only clearing.
SceneState FlatScene(float height, float waterlevel) {
    SceneState scene = testing::TerrainScene([height](int, int) { return height; });
    testing::FitAltitudeRange(scene);
    scene.TerrainFile = "flat.ter";
    scene.Waterlevel = waterlevel;
    return scene;
}

// Heights rising with x from 0 to 256 (altitude range 0..256), no water.
SceneState RampScene() {
    SceneState scene = testing::RampScene(-1000);
    scene.TerrainFile = "flat.ter";
    return scene;
}

TEST(MapView, TransformsRoundHalvesToEvenAndInvert) {
    SceneState scene;
    scene.MapZoom = 2;
    scene.MapOffsetX = 128;
    scene.MapOffsetY = -3;
    EXPECT_EQ(TerrainToMapX(scene, 64.25f), 0); // 0.5 -> 0
    EXPECT_EQ(TerrainToMapX(scene, 64.75f), 2); // 1.5 -> 2
    EXPECT_EQ(TerrainToMapY(scene, 0.25f), 4);  // 0.5 + 3 = 3.5 -> 4
    // The inverse adds the offset back and divides by the zoom: (0 + 128) / 2 = 64 and (4 - 3) / 2
    // = 0.5.
    EXPECT_FLOAT_EQ(MapToTerrainX(scene, 0), 64);
    EXPECT_FLOAT_EQ(MapToTerrainY(scene, 4), 0.5f);
    for (int px : {0, 17, 128, 256}) EXPECT_EQ(TerrainToMapX(scene, MapToTerrainX(scene, px)), px);
}

TEST(MapView, ZoomStepsStopAtTheirLimitsAndKeepTheClickedPointCentred) {
    SceneState scene;
    std::vector<float> zooms;
    while (ZoomMapIn(scene, 128, 128)) zooms.push_back(scene.MapZoom);
    // The default zoom of 1 doubles on each accepted step, and the loop stops when ZoomMapIn
    // returns false, so 64 is the last zoom recorded.
    EXPECT_EQ(zooms, (std::vector<float>{2, 4, 8, 16, 32, 64}));
    // The centre pixel still shows the terrain centre.
    EXPECT_FLOAT_EQ(MapToTerrainX(scene, 128), 128);
    EXPECT_FLOAT_EQ(MapToTerrainY(scene, 128), 128);
    ResetMapView(scene);
    EXPECT_TRUE(ZoomMapOut(scene, 128, 128));
    EXPECT_EQ(scene.MapZoom, 0.5f);
    EXPECT_FALSE(ZoomMapOut(scene, 128, 128));
    EXPECT_EQ(scene.MapZoom, 0.5f);

    // Zooming in on an off-centre pixel brings that terrain point to the centre.
    ResetMapView(scene);
    // ZoomMapIn takes the click row as it is, while MapToTerrainY is passed 256 - 200, so the two
    // count rows from opposite edges of the 256-pixel map.
    const float x = MapToTerrainX(scene, 40), y = MapToTerrainY(scene, 256 - 200);
    ASSERT_TRUE(ZoomMapIn(scene, 40, 200));
    EXPECT_FLOAT_EQ(MapToTerrainX(scene, 128), x);
    EXPECT_FLOAT_EQ(MapToTerrainY(scene, 128), y);
}

TEST(MapView, CentringOnTheCentrePixelKeepsTheView) {
    SceneState scene;
    CentreMapOn(scene, 128, 128);
    EXPECT_EQ(scene.MapOffsetX, 0);
    EXPECT_EQ(scene.MapOffsetY, 0);
    CentreMapOn(scene, 138, 100); // right and up
    // At zoom 1 the offsets move by the clicked pixel's distance from the centre pixel 128: 138 -
    // 128 = 10 and 128 - 100 = 28.
    EXPECT_EQ(scene.MapOffsetX, 10);
    EXPECT_EQ(scene.MapOffsetY, 28);
}

TEST(TerrainMap, FlatTerrainIsBlackAboveWaterAndBlueBelow) {
    for (const bool quick : {true, false}) {
        SilentUi ui;
        TerrainMapImage image;
        TerrainMapOptions options;
        options.QuickDisplay = quick;
        ASSERT_TRUE(DrawTerrainMap(FlatScene(5, 0), options, image, ui));
        // Height 5 over water at 0 is drawn black, and the same ground under water at 10 takes the
        // water colour, in both quick and full drawing.
        EXPECT_EQ(image.at(104, 104), Rgb(0, 0, 0)) << quick;
        ASSERT_TRUE(DrawTerrainMap(FlatScene(5, 10), options, image, ui));
        EXPECT_EQ(image.at(104, 104), Rgb(0, 64, 192)) << quick;
    }
}

TEST(TerrainMap, WithoutATerrainFileThePictureIsOnlyCleared) {
    SceneState scene = RampScene();
    scene.TerrainFile.clear();
    SilentUi ui;
    TerrainMapImage image;
    // A stray pixel is painted first, so the check proves that the failed draw repainted the whole
    // image with kBackground.
    image.set(5, 5, Rgb(1, 2, 3));
    EXPECT_FALSE(DrawTerrainMap(scene, {}, image, ui));
    EXPECT_EQ(std::set<Colour>(image.Pixels.begin(), image.Pixels.end()),
              std::set<Colour>{TerrainMapImage::kBackground});
}

TEST(TerrainMap, AltitudeGreysFollowHeightAndQuickModeLeavesGaps) {
    SceneState scene = RampScene();
    SilentUi ui;
    TerrainMapImage image;
    // The options are brace-initialised with both flags off; the second flag turns on quick
    // display below, and the slope test further down sets the first.
    DrawTerrainMap(scene, {false, false}, image, ui);
    // Height 128 of 256 -> round(127.5) = 128 (half to even); height 256 -> 255.
    EXPECT_EQ(image.at(128, 40), Rgb(128, 128, 128));
    EXPECT_EQ(image.at(256, 40), Rgb(255, 255, 255));
    DrawTerrainMap(scene, {false, true}, image, ui);
    // In quick mode the pixels inside one block share its colour, and the pixels between blocks
    // keep the background.
    EXPECT_EQ(image.at(16, 256 - 8), image.at(19, 256 - 5));    // one 7-pixel block
    EXPECT_EQ(image.at(12, 100), TerrainMapImage::kBackground); // between blocks
}

TEST(TerrainMap, ZoomedDetailCutsContoursAndZoomedOutStaysInRange) {
    SceneState scene = RampScene();
    SilentUi ui;
    TerrainMapImage image;
    scene.MapZoom = 2;
    scene.MapOffsetX = 0;
    // Column px shows x = px / 2; level round(x * 255 / 256) = 9 at x = 9 -> contour 246.
    DrawTerrainMap(scene, {false, false}, image, ui);
    EXPECT_EQ(image.at(18, 10), Rgb(246, 246, 246));
    // Column 20 shows x = 10, level 10, which is not a contour and keeps its plain grey.
    EXPECT_EQ(image.at(20, 10), Rgb(10, 10, 10));
    // Zoomed out, half the map lies beyond the terrain (height 0 there): every colour is valid.
    scene.MapZoom = 0.5f;
    scene.Waterlevel = 100;
    DrawTerrainMap(scene, {false, false}, image, ui);
    // Pixel (256, 0) lies beyond the terrain, where height 0 is under water at 100, so it gets the
    // water colour.
    EXPECT_EQ(image.at(256, 0), Rgb(0, 64, 192));
}

TEST(TerrainMap, SlopeModeAndWaterTintStayWithinChannels) {
    EXPECT_EQ(MapSampleColour(0, 10, 255), Rgb(255, 192, 255)); // 255/4 + 192 = 255.75 -> 255
    EXPECT_EQ(MapSampleColour(0, 10, -30), Rgb(0, 49, 184));
    EXPECT_EQ(MapSampleColour(20, 10, 300), Rgb(255, 255, 255));
    SceneState scene = FlatScene(0, -1);
    scene.Terrain.at(100, 100) = 50; // a spike: steep around it
    SilentUi ui;
    TerrainMapImage image;
    DrawTerrainMap(scene, {true, false}, image, ui);
    EXPECT_EQ(image.at(50, 50), Rgb(0, 0, 0));
    // Image row 156 is terrain row 100 counted from the other edge (256 - 100), so this pixel sits
    // beside the spike.
    EXPECT_GT(RedOf(image.at(101, 156)), 200); // beside the spike
}

TEST(MapClicks, ReadOutAddsTheFixedHeightToTheSurface) {
    SceneState scene = FlatScene(5, 0);
    // Row 200 is read as terrain y = 256 - 200 = 56, and the fixed height 10 is added to the
    // ground at 5 to give Z = 15.
    const MapPoint p = ReadMapPoint(scene, 40, 200, 10);
    EXPECT_FLOAT_EQ(p.X, 40);
    EXPECT_FLOAT_EQ(p.Y, 56);
    EXPECT_FLOAT_EQ(p.Z, 15);
    scene.Waterlevel = 8; // water over the ground counts as the surface
    EXPECT_FLOAT_EQ(ReadMapPoint(scene, 40, 200, 0).Z, 8);
}

TEST(MapClicks, SecondCoordinateByShape) {
    SceneObject set;
    set.Coord1 = {10, 20, 0, 0, 0, 0};
    const MapPoint p{13, 24, 7, 0};
    // Each case says whether a click gives the shape a second coordinate, which X and Y are
    // expected, and whether the click's Z is kept; only Line keeps it, and Point and ImageMap get
    // none.
    struct Case {
        ObjectShape shape;
        bool changes;
        float x, y;
        bool withZ;
    } cases[] = {
        {ObjectShape::Point, false, 0, 0, false},    {ObjectShape::Line, true, 13, 24, true},
        {ObjectShape::Ellipse, true, 10, 10, false}, {ObjectShape::Ellipsoid, true, 10, 10, false},
        {ObjectShape::Box1, true, 13, 24, false},    {ObjectShape::Box2, true, 13, 24, false},
        {ObjectShape::ImageMap, false, 0, 0, false}, {ObjectShape::FlightPath, true, 13, 24, false},
    };
    for (const Case& c : cases) {
        set.Shape = c.shape;
        SCOPED_TRACE(CodeOf(c.shape));
        const auto coord2 = Coord2FromClick(set, p);
        ASSERT_EQ(coord2.has_value(), c.changes);
        if (!coord2) continue;
        EXPECT_FLOAT_EQ(coord2->X, c.x);
        EXPECT_FLOAT_EQ(coord2->Y, c.y);
        EXPECT_EQ(coord2->Z.has_value(), c.withZ);
    }
}

} // namespace
} // namespace arbolith
