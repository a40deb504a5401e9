/*
 * Tests how terrain heights and slopes are sampled from the scene grid, and how view directions
 * convert between angles and targets. TerrainScene fills grid points 0..256 from a function.
 * CalcElevation and CalcSlope work inside whichever triangle of a cell holds the point. Their last
 * argument, when true, reads the ground beneath any water.
 */
#include "terrain/directions.h"
#include "terrain/elevation.h"
#include "terrain_scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arbolith {
namespace {

using testing::TerrainScene; // the extra row and column stay 0

TEST(CalcElevation, InterpolatesWithinTheTriangleHoldingThePoint) {
    // Distinct heights at the four corners of cell (255, 255) so the triangle choice shows.
    SceneState scene = TerrainScene([](int x, int y) { return static_cast<float>(x + 1000 * y); });
    // Without this change the cell's four corners lie on one plane, and both triangles would give
    // the same height.
    scene.Terrain.at(256, 256) = 7; // break the plane so the two triangles differ
    // For (255.5, 255.25), fy = 0.25 < fx = 0.5, so the triangle is (255,255), (256,255),
    // (256,256). The height is 255255, plus half a step in x, plus a quarter of the rise from
    // 255256 at (256,255) to 7 at (256,256).
    struct Case {
        float x, y, expected;
    } cases[] = {
        {10, 20, 20010},                                          // grid point: stored height
        {10.5f, 20, 20010.5f},                                    // on a row line
        {10, 20.25f, 20260},                                      // on a column line
        {255.5f, 255.25f, 255255.5f + (7 - 255256.f) * 0.25f},    // fy < fx: lower-right triangle
        {255.25f, 255.5f, 255255 + 500 + (7 - 256255.f) * 0.25f}, // fy > fx: upper-left
        {-0.01f, 10, 0},
        {256.01f, 10, 0},
        {10, 256.01f, 0},
    };
    // Coordinates just outside 0..256 on either axis give 0 rather than a height.
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(CalcElevation(scene, c.x, c.y, true), c.expected) << c.x << "," << c.y;
    }
}

TEST(CalcElevation, WaterLevelCoversLowGroundButNotTheOutside) {
    SceneState scene = TerrainScene([](int, int) { return 3.0f; });
    scene.Waterlevel = 5;
    // Under water level 5, the ground of 3 reads as 5 unless the ground is asked for; outside the
    // grid no water is applied.
    EXPECT_EQ(CalcElevation(scene, 100.5f, 100.25f, false), 5);
    EXPECT_EQ(CalcElevation(scene, 100.5f, 100.25f, true), 3);
    EXPECT_EQ(CalcElevation(scene, -0.01f, 10, false), 0);
    EXPECT_EQ(CalcElevation(scene, 256.01f, 10, false), 0);
    EXPECT_EQ(CalcElevationDbl(scene, 100.5, 100.25, false), 5.0);
}

TEST(CalcElevationDbl, RoundsCoordinatesToSinglePrecisionFirst) {
    SceneState scene = TerrainScene([](int x, int) { return static_cast<float>(x); });
    const double x = 100.1234567890123;
    // The double version must equal the float version at the coordinate cast to float, so it gains
    // no extra precision.
    EXPECT_EQ(CalcElevationDbl(scene, x, 3, true),
              static_cast<double>(CalcElevation(scene, static_cast<float>(x), 3, true)));
}

TEST(CalcSlope, PlanesBordersAndWater) {
    const SceneState ramp = TerrainScene([](int x, int) { return static_cast<float>(x); });
    // A ramp rising 1 per cell is 45 degrees in either triangle and on a grid point.
    EXPECT_NEAR(CalcSlope(ramp, 100.3f, 50.7f, true), 45, 1e-4);
    EXPECT_NEAR(CalcSlope(ramp, 100.7f, 50.3f, true), 45, 1e-4);
    EXPECT_NEAR(CalcSlope(ramp, 100, 50, true), 45, 1e-4);

    const SceneState flat10 = TerrainScene([](int, int) { return 10.0f; });
    EXPECT_EQ(CalcSlope(flat10, 128.5f, 17.25f, true), 0);
    // The zero extra column and row of the grid make the border steep.
    EXPECT_NEAR(CalcSlope(flat10, 256, 17.25f, true), std::atan(10.0) * 57.29577951, 1e-3);
    EXPECT_GT(CalcSlope(flat10, 17.25f, 256, true), 80);
    const SceneState flat0 = TerrainScene([](int, int) { return 0.0f; });
    EXPECT_EQ(CalcSlope(flat0, 256, 256, true), 0);

    SceneState wet = ramp;
    wet.Waterlevel = 150;
    // Point x 100.5 lies below water level 150 and reads flat unless the ground is asked for; x
    // 200.5 lies above it.
    EXPECT_EQ(CalcSlope(wet, 100.5f, 10, false), 0);
    EXPECT_NEAR(CalcSlope(wet, 100.5f, 10, true), 45, 1e-4);
    EXPECT_NEAR(CalcSlope(wet, 200.5f, 10, false), 45, 1e-4);
    EXPECT_EQ(CalcSlope(ramp, -1, 10, true), 0);
    EXPECT_EQ(CalcSlope(ramp, std::nanf(""), 10, true), 0);
}

TEST(CalcSlope, AgreesWithTheNormalAngleOnRoughGround) {
    // Heights from gentle to cliff-like, so every range of the arc tangent is exercised.
    const SceneState rough = TerrainScene([](int x, int y) {
        return static_cast<float>(((x * 7919 + y * 104729) % 1000) * 0.01 * (1 + x % 5) * (y % 3));
    });
    for (int i = 0; i < 2000; ++i) {
        // Coordinates spread over the grid with varied fractions, so both triangles and many cells
        // are hit.
        const float x = static_cast<float>((i * 37) % 256) + 0.001f * static_cast<float>(i % 997);
        const float y = static_cast<float>((i * 91) % 256) + 0.0007f * static_cast<float>(i % 1301);
        const int ix = static_cast<int>(x), iy = static_cast<int>(y);
        const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
        const auto H = [&](int a, int b) { return static_cast<double>(rough.Terrain.at(a, b)); };
        // r and u are the height differences along the chosen triangle's x and y edges, picked by
        // fy > fx as CalcElevation picks. Their signs do not matter, as only their squares are
        // used.
        const double r = fy > fx ? H(ix + 1, iy + 1) - H(ix, iy + 1) : H(ix, iy) - H(ix + 1, iy);
        const double u = fy > fx ? H(ix, iy) - H(ix, iy + 1) : H(ix + 1, iy + 1) - H(ix + 1, iy);
        // c is the cosine between the triangle's normal and the vertical, and 90 + atan(-c /
        // sqrt(1 - c^2)) equals acos(c) in degrees. c == 1 is taken as flat to avoid dividing by
        // zero.
        const double c = 1 / std::sqrt(r * r + u * u + 1);
        const double expected =
            c == 1 ? 0 : std::atan(-c / std::sqrt(1 - c * c)) * 57.29577951 + 90;
        ASSERT_NEAR(CalcSlope(rough, x, y, true), expected, 2e-5) << x << "," << y;
    }
}

TEST(QuickSlope, SpreadOfTheFourNeighbours) {
    const SceneState ramp = TerrainScene([](int x, int) { return static_cast<float>(x); });
    // Neighbours x-1, x+1, x, x: mean x, spread sqrt(0.5).
    EXPECT_NEAR(QuickSlope(ramp, 100, 100), std::atan(std::sqrt(0.5)) * 57.29577951, 1e-4);
    // Points at x 0 or at y 257 give 0.
    EXPECT_EQ(QuickSlope(ramp, 0, 100), 0);
    EXPECT_EQ(QuickSlope(ramp, 100, 257), 0);
    const SceneState flat10 = TerrainScene([](int, int) { return 10.0f; });
    EXPECT_EQ(QuickSlope(flat10, 100, 100), 0);
    EXPECT_GT(QuickSlope(flat10, 256, 100), 0); // the zero column beyond the edge
}

TEST(Directions, HeadingAndPitchCases) {
    const LockedVectorD origin{10, 10, 5};
    struct Case {
        LockedVectorD target;
        double heading, pitch;
    } cases[] = {
        {{10, 20, 5}, 0, 0},  // due +Y
        {{20, 10, 5}, 90, 0}, // due +X
        {{10, 0, 5}, 180, 0}, // due -Y
        {{0, 10, 5}, 270, 0}, // due -X
        // Straight up or down the heading is undefined; GetAngle(0, 0) gives 90.
        {{10, 10, 9}, 90, 90},
        {{10, 10, 1}, 90, -90},
        {{20, 20, 5 + std::sqrt(200.0)}, 45, 45},
    };
    for (const Case& c : cases) {
        // Heading is measured clockwise from +Y, and the bank given is passed through unchanged.
        const ViewAngles a = AnglesFromTarget(origin, c.target, 7);
        EXPECT_NEAR(a.Heading, c.heading, 1e-6) << c.target.X << "," << c.target.Y;
        EXPECT_NEAR(a.Pitch, c.pitch, 1e-6) << c.target.Z;
        EXPECT_EQ(a.Bank, 7);
    }
}

TEST(Directions, TargetFromAnglesRoundTrips) {
    const LockedVectorD position{50, 60, 7};
    // At heading 90 and pitch 45, the target lies 100 along +X and 100 above the position.
    const LockedVectorD t = TargetFromAngles(position, 90, 45);
    EXPECT_NEAR(t.X, 150, 1e-6);
    EXPECT_NEAR(t.Y, 60, 1e-6);
    EXPECT_NEAR(t.Z, 107, 1e-6);
    for (double heading : {0.0, 33.0, 180.0, 301.5}) {
        for (double pitch : {-60.0, 0.0, 12.5}) {
            const ViewAngles a =
                AnglesFromTarget(position, TargetFromAngles(position, heading, pitch), 0);
            EXPECT_NEAR(a.Heading, heading, 1e-6);
            EXPECT_NEAR(a.Pitch, pitch, 1e-6);
        }
    }
}

TEST(Directions, RotateXYTurnsClockwiseLikeTheHeading) {
    double x = 0, y = 1;
    // (0, 1) turned by 90 ends at (1, 0), clockwise, just as a heading of 90 points to +X.
    RotateXY(x, y, 90);
    EXPECT_NEAR(x, 1, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
    float fx = 3, fy = 4;
    RotateXY(fx, fy, 180);
    EXPECT_NEAR(fx, -3, 1e-5);
    EXPECT_NEAR(fy, -4, 1e-5);
}

} // namespace
} // namespace arbolith
