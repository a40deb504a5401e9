/*
 * Tests how a painted picture becomes per-set candidate points for Image Map object sets, and how
 * PlaceObjects then places copies on them. Each test builds a flat scene with PlacementScene,
 * paints marker colours into an ImageMapPicture, and runs ProcessImageMap, CountImageMapCopies or
 * PlaceObjects. The expected points show that picture column c, row r lands on the terrain cell
 * centre (c + 0.5, 255.5 - r), so picture row 0 is the top edge of the terrain. PlaceObjects reads
 * the picture only once SurfaceMapLoaded is set.
 */
#include "placement/image_map.h"
#include "placement/pick_random.h"
#include "placement/place_objects.h"
#include "placement/shapes.h"
#include "placement_scene.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <vector>

namespace arbolith {
namespace {

using testing::OakSet;
using testing::PlacementScene;
using testing::ScriptedUi;

using Points = std::vector<std::pair<float, float>>;

constexpr Colour kRed = Rgb(255, 0, 0);
constexpr Colour kGreen = Rgb(0, 255, 0);

// An Image Map set whose marker colour picks which painted pixels feed it and whose density gives
// the copies per painted cell.
SceneObject MapSet(Colour marker, float density) {
    SceneObject set = OakSet(ObjectShape::ImageMap);
    set.MarkerColour = marker;
    set.Density = density;
    return set;
}

// Density 2 lists the same unjittered cell centre twice. Only sets of the Image Map shape collect
// points, and a colour no set uses is dropped.
TEST(ProcessImageMap, MarkedPixelsBecomeCellCentresOfTheirSets) {
    SceneState scene = PlacementScene([](int, int) { return 0.0f; });
    scene.Objects = {MapSet(kRed, 2), MapSet(kGreen, 1), OakSet(ObjectShape::Box2)};
    scene.Objects[2].MarkerColour = kGreen; // not an Image Map set: ignored
    ImageMapPicture picture;
    picture.set(10, 0, kRed);            // top row: the cell just below terrain y = 256
    picture.set(3, 255, kGreen);         // bottom row: the cell at terrain y 0..1
    picture.set(255, 100, kGreen);       // last column
    picture.set(20, 20, Rgb(0, 0, 255)); // a colour no set uses

    ScriptedUi ui;
    ASSERT_EQ(ProcessImageMap(scene, picture, ui).Status, RunStatus::Done);
    // One entry per object set, the Box2 set included, whose entry stays empty.
    ASSERT_EQ(scene.ImageMapPoints.size(), 3u);
    // Pixel (10, 0) maps to x 10 + 0.5 and y 255 - 0 + 0.5.
    EXPECT_EQ(scene.ImageMapPoints[0].Points, (Points{{10.5f, 255.5f}, {10.5f, 255.5f}}));
    EXPECT_EQ(scene.ImageMapPoints[1].Points, (Points{{3.5f, 0.5f}, {255.5f, 155.5f}}));
    EXPECT_TRUE(scene.ImageMapPoints[2].Points.empty());
    // The map run shows its own progress text and hides the window when it finishes.
    EXPECT_EQ(ui.calls.front().text, "Processing Image Map...");
    EXPECT_EQ(ui.calls.back().kind, "hide");
}

// 256 columns by 100 rows gives 25600 red cells, so a density of 0.25 should keep about 6400 of
// them, within two percent. Two runs from the same setup must give identical points.
TEST(ProcessImageMap, FractionalDensityKeepsAReproducibleShareOfCells) {
    const auto run = [] {
        SceneState scene = PlacementScene([](int, int) { return 0.0f; });
        scene.Objects = {MapSet(kRed, 0.25f)};
        ImageMapPicture picture;
        for (int c = 0; c < 256; ++c)
            for (int r = 0; r < 100; ++r) picture.set(c, r, kRed);
        scene.RandomState = 3; // whatever came before: the map reseeds the chain
        ScriptedUi ui;
        ProcessImageMap(scene, picture, ui);
        return scene.ImageMapPoints[0].Points;
    };
    const Points first = run();
    EXPECT_NEAR(static_cast<double>(first.size()) / 25600, 0.25, 0.02);
    EXPECT_EQ(first, run());
}

// Cancelling after 10 progress calls stops inside the map pass, before all 256 pixels of row 128
// are taken, and no copy is placed at all.
TEST(ProcessImageMap, AbortStopsTheMapAndThePlacement) {
    SceneState scene = PlacementScene([](int, int) { return 0.0f; });
    scene.Objects = {MapSet(kRed, 1)};
    scene.SurfaceMapLoaded = kTrue;
    ImageMapPicture picture;
    for (int c = 0; c < 256; ++c) picture.set(c, 128, kRed);
    ScriptedUi ui;
    ui.cancelAfterProgressCalls = 10;
    EXPECT_EQ(PlaceObjects(scene, ui, &picture).Status, RunStatus::Cancelled);
    EXPECT_LT(scene.ImageMapPoints[0].Points.size(), 256u);
    EXPECT_TRUE(scene.PlacedInstances.empty());
    EXPECT_FALSE(scene.PlacementCurrent);
    EXPECT_TRUE(ui.CancelRequested()); // left set for the caller to abandon its command
}

// The copy count must match the points ProcessImageMap makes. It is exact for densities of 300,
// 2.5, 1 and 0, and flagged as approximate for 0.3, where it is only checked to within ten
// percent.
TEST(CountImageMapCopies, AgreesWithTheCandidatesTheMapGives) {
    // Paint in every corner (the terrain's edge rows and columns) and a block in the middle.
    ImageMapPicture picture;
    for (int c = 100; c < 140; ++c)
        for (int r = 60; r < 90; ++r) picture.set(c, r, kRed);
    for (const auto& [c, r] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}})
        picture.set(c, r, kRed);
    picture.set(5, 5, kGreen);
    struct Case {
        float density;
        int terrainPoints; // a smaller terrain leaves part of the picture off the terrain
        bool approximate;
    };
    for (const Case& c : {Case{300, 257, false}, Case{2.5f, 257, false}, Case{1, 129, false},
                          Case{0.3f, 257, true}, Case{0, 257, false}}) {
        SceneState scene = PlacementScene([](int, int) { return 0.0f; });
        // A 129-point terrain leaves part of the painted picture off the terrain.
        scene.TerrainPointsX = c.terrainPoints;
        scene.TerrainPointsY = c.terrainPoints;
        scene.SurfaceMapLoaded = kTrue;
        scene.Objects = {MapSet(kRed, c.density)};
        // The count is taken from the scene before ProcessImageMap fills ImageMapPoints.
        const ImageMapCopies counted = CountImageMapCopies(scene, picture, scene.Objects[0]);
        ScriptedUi ui;
        ASSERT_EQ(ProcessImageMap(scene, picture, ui).Status, RunStatus::Done);
        const auto made = static_cast<std::int64_t>(scene.ImageMapPoints[0].Points.size());
        SCOPED_TRACE(::testing::Message() << c.density << " per cell on " << c.terrainPoints);
        EXPECT_EQ(counted.Approximate, c.approximate);
        if (c.approximate) {
            EXPECT_NEAR(static_cast<double>(counted.Copies), static_cast<double>(made),
                        0.1 * static_cast<double>(counted.Copies));
        } else {
            EXPECT_EQ(counted.Copies, made);
        }
    }
    SceneState scene = PlacementScene([](int, int) { return 0.0f; });
    scene.SurfaceMapLoaded = kTrue;
    const SceneObject set = MapSet(kRed, 300);
    // The 40 by 30 block plus the four corners gives 1204 red cells. The green pixel at (5, 5)
    // does not count for a red set.
    EXPECT_EQ(CountImageMapCopies(scene, picture, set).PaintedCells, 40 * 30 + 4);
    // Whole densities scale the cell count: 1204 × 300 = 361200 copies.
    EXPECT_EQ(CountImageMapCopies(scene, picture, set).Copies, (40 * 30 + 4) * 300);
    // A map never loaded or touched is not read, and other shapes count as they always did.
    scene.SurfaceMapLoaded = kFalse;
    EXPECT_EQ(CountImageMapCopies(scene, picture, set).Copies, 0);
    scene.SurfaceMapLoaded = kTrue;
    EXPECT_EQ(CountImageMapCopies(scene, picture, OakSet(ObjectShape::Box2)).Copies, 0);
}

// Two red pixels at density 3 should give six copies. They lie within the 0.2 jitter of (0.5,
// 255.5) and (100.5, 205.5), on the flat ground at height 4.
TEST(PlaceObjects, ImageMapSetsPlaceOnPaintedCells) {
    SceneState scene = PlacementScene([](int, int) { return 4.0f; });
    SceneObject set = MapSet(kRed, 3);
    set.XYvariance = 0.2f;
    SceneObject unread = MapSet(kGreen, 1);
    scene.Objects = {set, unread};
    ImageMapPicture picture;
    picture.set(0, 0, kRed); // top-left corner cell
    picture.set(100, 50, kRed);

    // Without a map ever read there are no candidates.
    ScriptedUi ui;
    // The run still reports Done, because having no candidates is not an error.
    EXPECT_EQ(PlaceObjects(scene, ui, &picture).Status, RunStatus::Done);
    EXPECT_TRUE(scene.PlacedInstances.empty());

    scene.SurfaceMapLoaded = kTrue;
    // Invalidating is needed, because the first run left the placement current and PlaceObjects
    // would otherwise return at once.
    InvalidatePlacement(scene);
    ScriptedUi second;
    const PlacementResult placed = PlaceObjects(scene, second, &picture);
    EXPECT_EQ(placed.Status, RunStatus::Done);
    ASSERT_EQ(scene.PlacedInstances.size(), 6u);
    EXPECT_EQ(placed.Failures, 0); // every copy found a place
    int corner = 0;
    for (const PlacedInstance& p : scene.PlacedInstances) {
        const bool nearCorner = std::abs(p.Position.X - 0.5) <= 0.2 + 1e-4 &&
                                std::abs(p.Position.Y - 255.5) <= 0.2 + 1e-4;
        const bool nearMiddle = std::abs(p.Position.X - 100.5) <= 0.2 + 1e-4 &&
                                std::abs(p.Position.Y - 205.5) <= 0.2 + 1e-4;
        EXPECT_TRUE(nearCorner || nearMiddle) << p.Position.X << "," << p.Position.Y;
        corner += nearCorner ? 1 : 0;
        EXPECT_EQ(p.Position.Z, 4);
        // ObjectIndex is 1-based, so 1 is the red set; the green set has no painted pixels.
        EXPECT_EQ(p.ObjectIndex, 1);
    }
    // Three copies per painted cell, so half of the six belong to the corner cell.
    EXPECT_EQ(corner, 3);
}

} // namespace
} // namespace arbolith
