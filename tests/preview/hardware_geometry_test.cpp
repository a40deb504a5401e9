// The hardware preview's geometry: terrain strips lit by the sun, the water quad, marker lines
// in blocks and the arrows of flying objects.
#include "core/scene_defaults.h"
#include "preview/hardware_geometry.h"
#include "terrain_scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arbolith {
namespace {

// Every test begins from the startup defaults, so any terrain, sun or water setting a test leaves
// alone keeps its default value.
class HardwareGeometryTest : public ::testing::Test {
  protected:
    HardwareGeometryTest() { ApplyStartupDefaults(scene, "/nowhere"); }
    // Fills every grid point from height(x, y) and then fits the altitude range to it. The red
    // tint divides by that range, and the LightFactor test below expects it to be 256 for heights
    // equal to x.
    void FillTerrain(float (*height)(int x, int y)) {
        testing::FillTerrain(scene, height);
        testing::FitAltitudeRange(scene);
    }
    SceneState scene;
};

// On the default flat terrain the points run from 0 to 256 eastward in steps of two, so 128 strips
// pair neighbouring columns. Each strip climbs 128 rows from z = 0 to 254 with two vertices per
// row, 256 vertices in all. Height 0 gives no red, and a level normal under a sun at 30 degrees
// gives green 0.8 x 0.5 + 0.2 = 0.6.
TEST_F(HardwareGeometryTest, FlatTerrainHasNoRedAndStripsCoverEverySecondPoint) {
    scene.SunAltitude = 30;
    const HardwareGeometry geometry = BuildHardwareGeometry(scene);
    const VertexRuns& strips = geometry.TerrainStrips;
    ASSERT_EQ(strips.Counts.size(), 128u);
    for (std::size_t count : strips.Counts) EXPECT_EQ(count, 256u);
    EXPECT_EQ(strips.Vertices.size(), 128u * 256u);
    for (const ColouredVertex& v : strips.Vertices) {
        ASSERT_EQ(v.r, 0);
        ASSERT_NEAR(v.g, 0.8 * 0.5 + 0.2, 1e-6); // lit by sin 30 from straight above
        ASSERT_FLOAT_EQ(v.b, 0.3f);
        ASSERT_EQ(v.a, 1);
    }
    // Each strip pairs the point two to the east with its own, northward in steps of two.
    const ColouredVertex* first = &strips.Vertices[strips.Starts[1]];
    // Strip 1 starts with x = 4, then x = 2 at z = 0, then x = 4 again at z = 2, so the east point
    // leads each row.
    EXPECT_EQ((std::array{first[0].x, first[0].z, first[1].x, first[1].z, first[2].x, first[2].z}),
              (std::array{4.f, 0.f, 2.f, 0.f, 4.f, 2.f}));
    // The last vertex is the west point of the last strip's top row, which is why x reads 254 and
    // not 256.
    const ColouredVertex& last = strips.Vertices.back();
    EXPECT_EQ(last.x, 254);
    EXPECT_EQ(last.z, 254);
}

TEST_F(HardwareGeometryTest, LightFactorFacesTheSunAndHeightTintsRed) {
    // Ground rising eastward at 45 degrees, sun low in the east: slopes face away from it.
    FillTerrain([](int x, int) { return static_cast<float>(x); });
    scene.SunHead = 90;
    scene.SunAltitude = 0;
    // With height equal to x the normal is (-√0.5, 0, √0.5), and a sun on the eastern horizon lies
    // along (1, 0, 0). Their dot product is -√0.5, so a negative factor means the slope faces
    // away.
    EXPECT_NEAR(LightFactor(scene, 100, 100), -std::sqrt(0.5), 1e-9);
    // The edges use the points they have; the east edge reads no height past the terrain.
    EXPECT_NEAR(LightFactor(scene, 0, 0), -std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(LightFactor(scene, 256, 100), -std::sqrt(0.5), 1e-9);
    // Sun in the west, high up: lit.
    scene.SunHead = 270;
    scene.SunAltitude = 45;
    // A western sun at 45 degrees lies along (-√0.5, 0, √0.5), the same direction as the normal,
    // so the factor reaches 1.
    EXPECT_NEAR(LightFactor(scene, 100, 100), 1.0, 1e-9);

    const HardwareGeometry geometry = BuildHardwareGeometry(scene);
    // The vertex of grid point (200, 0): red = height / MaxAltitude x light.
    const ColouredVertex& v = geometry.TerrainStrips.Vertices[geometry.TerrainStrips.Starts[99]];
    ASSERT_EQ(v.x, 200);
    EXPECT_EQ(v.y, 200);
    EXPECT_NEAR(v.r, 200.0 / 256.0, 1e-6);
    EXPECT_NEAR(v.g, 1.0, 1e-6);
}

// The water is a single four-vertex strip, two triangles, reaching 257 on both axes so that it
// covers the last grid point at 256. Every corner sits at the water level and carries the same
// colour.
TEST_F(HardwareGeometryTest, WaterIsOneStripOverTheWholeTerrain) {
    scene.Waterlevel = 7.5;
    const VertexRuns& water = BuildHardwareGeometry(scene).Water;
    ASSERT_EQ(water.Counts, std::vector<std::size_t>{4});
    const float corners[4][2] = {{257, 0}, {0, 0}, {257, 257}, {0, 257}};
    for (int i = 0; i < 4; ++i) {
        const ColouredVertex& v = water.Vertices[static_cast<std::size_t>(i)];
        EXPECT_EQ(v.x, corners[i][0]);
        EXPECT_EQ(v.z, corners[i][1]);
        EXPECT_EQ(v.y, 7.5f);
        EXPECT_FLOAT_EQ(v.r, 0.2f);
        EXPECT_FLOAT_EQ(v.g, 0.2f);
        EXPECT_EQ(v.b, 1);
    }
}

// Each placed copy whose set exists adds a foot vertex and a top vertex, and blocks fill to 4080
// vertices. So 2040 copies fill one block, the 2041st copy starts a second block with 2 vertices,
// and 4081 copies need three blocks. The orphan appended in every case adds nothing, so zero
// copies leave no block at all.
TEST_F(HardwareGeometryTest, MarkerLinesRiseByTheScaledBoxHeightInBlocks) {
    LibraryObject tree;
    tree.BBox.Z = 4;
    scene.Library = {tree};
    SceneObject set;
    set.MarkerColour = Rgb(255, 0, 51);
    scene.Objects = {set};
    PlacedInstance copy;
    // Both indices count from 1: here 1 names the only library object and the only set.
    copy.LibraryIndex = 1;
    copy.ObjectIndex = 1;
    copy.Position = {10, 20, 3, 0, 0, 0};
    copy.Scale = {1, 1, 2.5, 0, 0, 0};
    PlacedInstance orphan = copy;
    orphan.ObjectIndex = 2; // its set was deleted after the run

    struct Case {
        std::size_t copies;
        std::vector<std::size_t> blocks;
    };
    for (const Case& c : {Case{0, {}}, Case{1, {2}}, Case{2040, {4080}}, Case{2041, {4080, 2}},
                          Case{4081, {4080, 4080, 2}}}) {
        SCOPED_TRACE(c.copies);
        scene.PlacedInstances.assign(c.copies, copy);
        scene.PlacedInstances.push_back(orphan);
        const VertexRuns markers = BuildHardwareGeometry(scene).MarkerBlocks;
        EXPECT_EQ(markers.Counts, c.blocks);
        // Blocks begin at whole multiples of kMarkerBlockFull, so a block's start follows from its
        // number alone.
        for (std::size_t i = 0; i < markers.Starts.size(); ++i)
            EXPECT_EQ(markers.Starts[i], i * kMarkerBlockFull);
    }
    const VertexRuns markers = BuildHardwareGeometry(scene).MarkerBlocks;
    // After the loop the scene still holds the 4081-copy case, and its first two vertices belong
    // to the first copy.
    const ColouredVertex& foot = markers.Vertices[0];
    const ColouredVertex& top = markers.Vertices[1];
    // Scene (x, y, height) maps to vertex (x, z, y), so position (10, 20, 3) lands at x = 10, y =
    // 3, z = 20.
    EXPECT_EQ((std::array{foot.x, foot.y, foot.z}), (std::array{10.f, 3.f, 20.f}));
    // The top rises by the box height times the height scale: 3 + 4 x 2.5 = 13.
    EXPECT_EQ((std::array{top.x, top.y, top.z}), (std::array{10.f, 13.f, 20.f}));
    // Marker colour channels scale from 0–255 to 0–1, for example 51 / 255 = 0.2.
    EXPECT_EQ((std::array{foot.r, foot.g, foot.b}), (std::array{1.f, 0.f, 0.2f}));
}

// One expected arrow pose for the table below; offsetX is the x of the offset sample passed with
// it.
struct ArrowCase {
    const char* what;
    double heading, pitch, bank;
    double offsetX;
    // nose, right wing, fin top: scene (x, y, height) relative to the position
    double expected[3][3];
};

// The level arrow has its nose 0.5 ahead, its wing tips 0.5 behind and 0.3 to each side, and a fin
// 0.2 high. The cases check that bank is applied first, then pitch, then heading, around the
// sample position (10, 20, 30).
TEST(FlyingArrow, PointsTurnByBankThenPitchThenHeading) {
    const double c30 = std::cos(M_PI / 6), s30 = 0.5;
    const ArrowCase cases[] = {
        {"level, north", 0, 0, 0, 0, {{0, 0.5, 0}, {0.3, -0.5, 0}, {0, 0, 0.2}}},
        {"heading 90: nose east, right wing south",
         90,
         0,
         0,
         0,
         {{0.5, 0, 0}, {-0.5, -0.3, 0}, {0, 0, 0.2}}},
        {"pitch 30: nose up",
         0,
         30,
         0,
         0,
         {{0, 0.5 * c30, 0.5 * s30}, {0.3, -0.5 * c30, -0.5 * s30}, {0, -0.2 * s30, 0.2 * c30}}},
        {"bank 90: right wing down, fin to the right",
         0,
         0,
         90,
         0,
         {{0, 0.5, 0}, {0, -0.5, -0.3}, {0.2, 0, 0}}},
        {"heading 90, pitch 30",
         90,
         30,
         0,
         0,
         {{0.5 * c30, 0, 0.5 * s30}, {-0.5 * c30, -0.3, -0.5 * s30}, {-0.2 * s30, 0, 0.2 * c30}}},
        {"offset turns with the arrow", 90, 0, 0, 1, {{0.5, -1, 0}, {-0.5, -1.3, 0}, {0, -1, 0.2}}},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.what);
        TrajectoryPoint sample;
        sample.PosX = 10;
        sample.PosY = 20;
        sample.PosZ = 30;
        sample.DirX = c.heading;
        sample.DirY = c.pitch;
        sample.DirZ = c.bank;
        TrajectoryPoint offset;
        offset.PosX = c.offsetX;
        const std::vector<ColouredVertex> arrow = FlyingArrow(sample, offset);
        // Twelve vertices make four triangles of three each.
        ASSERT_EQ(arrow.size(), 12u);
        // First triangle: nose, right, left; third: nose, fin top, fin bottom.
        const ColouredVertex* points[] = {&arrow[0], &arrow[1], &arrow[7]};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(points[i]->x, 10 + c.expected[i][0], 1e-5) << i;
            // Scene y is compared with vertex z and scene height with vertex y, as for the
            // markers.
            EXPECT_NEAR(points[i]->z, 20 + c.expected[i][1], 1e-5) << i;
            EXPECT_NEAR(points[i]->y, 30 + c.expected[i][2], 1e-5) << i;
        }
    }
}

TEST(FlyingArrow, FacesAreColouredPerSide) {
    // Both samples take their defaults, so only colours and winding are checked here; vertex i
    // belongs to face i / 3.
    const std::vector<ColouredVertex> arrow = FlyingArrow({}, {});
    const float colours[4][3] = {{1, 0, 0}, {0.5f, 0, 0}, {1, 1, 0}, {0, 0.5f, 1}};
    for (std::size_t i = 0; i < 12; ++i) {
        const float* c = colours[i / 3];
        EXPECT_EQ((std::array{arrow[i].r, arrow[i].g, arrow[i].b}), (std::array{c[0], c[1], c[2]}));
    }
    // The second face is the first with its corners in the other turn.
    EXPECT_EQ(arrow[4].x, arrow[2].x);
    EXPECT_EQ(arrow[5].x, arrow[1].x);
}

TEST_F(HardwareGeometryTest, FlyingObjectsAreTheFlightPathSetsWithASampleForTheFrame) {
    FlightPath path;
    path.Name = "Swallow";
    TrajectoryPoint first, second;
    first.PosX = 1;
    second.PosX = 2;
    path.FramePoints = {first, second};
    path.FrameOffsets = {TrajectoryPoint{}, TrajectoryPoint{}};
    scene.FlightPaths = {path};
    SceneObject flying;
    flying.Shape = ObjectShape::FlightPath;
    flying.FlightPath = "swallow";
    SceneObject unnamed = flying;
    unnamed.FlightPath = "";
    SceneObject unknown = flying;
    unknown.FlightPath = "Eagle";
    SceneObject standing = flying;
    standing.Shape = ObjectShape::Point;
    scene.Objects = {unnamed, flying, unknown, standing, flying};

    // Frame numbers count from 1, so frame 2 takes the path's second point, whose x is 2. The 24
    // vertices are two arrows, matching the two flight-path objects that name "Swallow" in a
    // different letter case. The empty name, the unknown path and the point-shaped object add
    // none.
    const auto frame2 = FlyingObjectMarkers(scene, 2);
    ASSERT_EQ(frame2.size(), 24u);
    EXPECT_NEAR(frame2[0].x, 2, 1e-6);
    // Frame 3 lies past the two recorded points and frame 0 lies before the first, so neither
    // frame draws an arrow.
    EXPECT_EQ(FlyingObjectMarkers(scene, 3).size(), 0u);
    EXPECT_EQ(FlyingObjectMarkers(scene, 0).size(), 0u);
}

} // namespace
} // namespace arbolith
