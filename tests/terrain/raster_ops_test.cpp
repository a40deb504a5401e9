/*
 * Tests the elevation raster operations: resampling to another grid size, filling NaN holes, crop
 * windows and squares, ground steps and vertical units in metres, and the choice of Terragen
 * height scaling. Rasters come from Make with a height function of grid coordinates, so each
 * expectation can be computed from the same function.
 */
#include "terrain/elevation_raster.h"
#include "terrain/ground_units.h"
#include "terrain/nodata_fill.h"
#include "terrain/raster_resample.h"
#include "terrain/terragen_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace arbolith {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Heights is sized to w * h, with the product taken in size_t, before every cell is set row by row
// through at(x, y).
ElevationRaster Make(int w, int h, const std::function<float(int, int)>& f) {
    ElevationRaster r;
    r.Width = w;
    r.Height = h;
    r.Heights.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) r.at(x, y) = f(x, y);
    return r;
}

TEST(ResampleRaster, ShrinkingAveragesTheCellsEachPointCovers) {
    // 5 -> 3 points: the middle point covers source cells 1..3 with halves at both ends; an
    // edge point only its own cell, as a wider window would pull it inwards.
    const ElevationRaster spike = Make(5, 2, [](int x, int) { return x == 2 ? 4.0f : 0.0f; });
    // Five to three points gives a step of (5 - 1) / (3 - 1) = 2. The middle point weighs cells 1,
    // 2 and 3 by 0.5, 1 and 0.5, so the spike of 4 averages to 4 / 2 = 2, while the edge points
    // see only the zero cells 0 and 4.
    const ElevationRaster r = ResampleRaster(spike, 3, 2);
    EXPECT_FLOAT_EQ(r.at(0, 0), 0);
    EXPECT_FLOAT_EQ(r.at(1, 0), 2);
    EXPECT_FLOAT_EQ(r.at(2, 0), 0);
    const ElevationRaster edge = Make(5, 2, [](int x, int) { return x < 2 ? 3.0f - x : 0.0f; });
    // This raster holds 3 and 2 in its first two cells, so a result of exactly 3 shows the first
    // point takes cell 0 alone.
    EXPECT_FLOAT_EQ(ResampleRaster(edge, 3, 2).at(0, 1), 3);
    // 7 -> 3: the middle point takes cells 2..4, its neighbours' halves nothing of theirs.
    const ElevationRaster wide = Make(7, 2, [](int x, int) {
        return x == 2 ? 10.0f : (x == 1 || x == 5) ? 100.0f : 1.0f;
    });
    // Cells 2, 3 and 4 hold 10, 1 and 1, averaging 4; any weight on the 100s in cells 1 or 5 would
    // raise it.
    EXPECT_FLOAT_EQ(ResampleRaster(wide, 3, 2).at(1, 0), 4);
    // Steps count source cells per result cell: 4 / 2 along x and 1 / 1 along y.
    EXPECT_DOUBLE_EQ(r.StepX, 2);
    EXPECT_DOUBLE_EQ(r.StepY, 1);
}

TEST(ResampleRaster, EachAxisOnItsOwn) {
    // A plane stays the same plane whichever way each axis goes; its extent is kept.
    const auto plane = [](double gx, double gy) { return 7 + 0.5 * gx - 0.25 * gy; };
    // The cases shrink both axes, keep one and grow the other, grow one and shrink the other, grow
    // both from 4 x 3, and keep 257 x 257 unchanged.
    struct Case {
        int w, h, toW, toH;
    } cases[] = {{513, 513, 257, 257},
                 {257, 129, 257, 257},
                 {129, 1025, 257, 257},
                 {4, 3, 7, 9},
                 {257, 257, 257, 257}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const ElevationRaster src =
            Make(c.w, c.h, [&](int x, int y) { return static_cast<float>(plane(x, y)); });
        const ElevationRaster r = ResampleRaster(src, c.toW, c.toH);
        ASSERT_EQ(r.Width, c.toW);
        ASSERT_EQ(r.Height, c.toH);
        const double sx = (c.w - 1.0) / (c.toW - 1);
        const double sy = (c.h - 1.0) / (c.toH - 1);
        EXPECT_DOUBLE_EQ(r.StepX, sx);
        EXPECT_DOUBLE_EQ(r.StepY, sy);
        for (int y = 0; y < c.toH; y += 3) {
            for (int x = 0; x < c.toW; x += 5) {
                EXPECT_NEAR(r.at(x, y), plane(x * sx, y * sy), 1e-3) << x << "," << y;
            }
            // The last column is checked on its own, as the x stride of 5 need not reach it; it
            // must hold the plane at the source's last column.
            EXPECT_NEAR(r.at(c.toW - 1, y), plane(c.w - 1, y * sy), 1e-3);
        }
    }
}

TEST(FillNoData, HolesTakeTheirNeighbours) {
    const auto plane = [](int x, int y) { return 10.0f + 2 * x + 3 * y; };
    // A lone hole inside a plane is filled exactly (its 8 neighbours average to the plane);
    // neighbouring holes take the mean of what is known around them.
    ElevationRaster one = Make(6, 5, plane);
    one.at(1, 1) = kNaN;
    one.at(3, 2) = kNaN;
    one.at(4, 2) = kNaN;
    ASSERT_TRUE(FillNoData(one));
    EXPECT_FLOAT_EQ(one.at(1, 1), plane(1, 1));
    // The holes at (3, 2) and (4, 2) touch, so each averages only its 7 known neighbours and
    // leaves out the other hole.
    EXPECT_FLOAT_EQ(one.at(3, 2), (plane(2, 1) + plane(3, 1) + plane(4, 1) + plane(2, 2) +
                                   plane(2, 3) + plane(3, 3) + plane(4, 3)) /
                                      7);
    EXPECT_FLOAT_EQ(one.at(4, 2), (plane(3, 1) + plane(4, 1) + plane(5, 1) + plane(5, 2) +
                                   plane(3, 3) + plane(4, 3) + plane(5, 3)) /
                                      7);

    // A hole over half the raster fills ring by ring with values between the known ones.
    ElevationRaster half = Make(40, 30, plane);
    for (int y = 0; y < 30; ++y)
        for (int x = 20; x < 40; ++x) half.at(x, y) = kNaN;
    ASSERT_TRUE(FillNoData(half));
    // Every filled value must lie within the known range, from plane(0, 0) = 10 to plane(19, 29) =
    // 10 + 38 + 87 = 135.
    for (const float h : half.Heights) {
        ASSERT_FALSE(std::isnan(h));
        EXPECT_GE(h, plane(0, 0));
        EXPECT_LE(h, plane(19, 29));
    }
    // The known half rises 2 per column. A cell 20 columns into the hole stays within 3 of the
    // edge cell, so values are carried out from the edge rather than continuing the slope.
    EXPECT_NEAR(half.at(39, 15), half.at(19, 15), 3.0f); // carried outwards from the edge

    ElevationRaster none = Make(3, 3, [](int, int) { return kNaN; });
    // With no known cell at all, FillNoData reports false and leaves the NaNs in place.
    EXPECT_FALSE(FillNoData(none));
    EXPECT_TRUE(std::isnan(none.at(1, 1)));
}

TEST(Crop, WindowsAndTheLargestCentredSquare) {
    struct Case {
        CropRect crop;
        bool fits;
    } cases[] = {{{0, 0, 10, 6}, true}, {{8, 4, 2, 2}, true},   {{9, 0, 2, 2}, false},
                 {{0, 0, 1, 6}, false}, {{-1, 0, 3, 3}, false}, {{0, 5, 4, 2}, false}};
    // In a 10 x 6 raster a window must lie wholly inside, with no negative corner, and a width of
    // 1 is rejected as well.
    for (const Case& c : cases) EXPECT_EQ(CropFits(c.crop, 10, 6), c.fits) << c.crop.X;

    const CropRect wide = LargestCentredSquare(4097, 3001);
    // The side is the shorter one, 3001, centred along the longer: (4097 - 3001) / 2 = 548. For 10
    // x 15 the offset (15 - 10) / 2 = 2.5 is expected as 2.
    EXPECT_EQ(wide.X, 548);
    EXPECT_EQ(wide.Y, 0);
    EXPECT_EQ(wide.W, 3001);
    EXPECT_EQ(wide.H, 3001);
    const CropRect tall = LargestCentredSquare(10, 15);
    EXPECT_EQ(tall.X, 0);
    EXPECT_EQ(tall.Y, 2);
    EXPECT_EQ(tall.W, 10);

    // Squares placed by their centre stay inside the raster.
    struct Square {
        double cx, cy;
        int side, x, y, w;
    } squares[] = {{50, 40, 20, 40, 30, 20},
                   {0, 0, 20, 0, 0, 20},
                   {99, 79, 30, 70, 50, 30},
                   {50, 40, 500, 10, 0, 80},
                   {50, 40, 1, 49, 39, 2}};
    // In a 100 x 80 raster, a square past an edge is shifted inside, so centre (99, 79) with side
    // 30 gives corner (70, 50). A side of 500 is cut to the shorter side 80, and a side of 1 is
    // raised to 2.
    for (const Square& q : squares) {
        const CropRect s = SquareAt(q.cx, q.cy, q.side, 100, 80);
        EXPECT_EQ(s.X, q.x) << q.side;
        EXPECT_EQ(s.Y, q.y) << q.side;
        EXPECT_EQ(s.W, q.w) << q.side;
        EXPECT_EQ(s.H, q.w) << q.side;
    }

    const ElevationRaster r = Make(10, 6, [](int x, int y) { return x * 100.0f + y; });
    const ElevationRaster c = CropRaster(r, {3, 2, 4, 3});
    ASSERT_EQ(c.Width, 4);
    ASSERT_EQ(c.Height, 3);
    // The crop's (0, 0) is the source's (3, 2), holding 3 * 100 + 2; its (3, 2) is the source's
    // (6, 4).
    EXPECT_EQ(c.at(0, 0), 302);
    EXPECT_EQ(c.at(3, 2), 604);
}

TEST(GroundUnits, GeographicStepsOnTheWgs84Ellipsoid) {
    // Lengths of one degree on WGS 84, from the published tables (rounded to metres).
    const double a = 6378137.0;
    const double invF = 298.257223563;
    const double degree = 3.14159265358979323846 / 180;
    struct Case {
        double latitude, lon, lat; // metres per degree along the parallel and the meridian
    } cases[] = {{0, 111320, 110574}, {45, 78847, 111132}, {60, 55800, 111412}};
    for (const Case& c : cases) {
        // The steps are one degree east and one degree south. The negative y step still gives a
        // positive length in metres, within 0.6 of each expected value.
        const GroundStep s = GeographicStepMetres(degree, -degree, c.latitude * degree, a, invF);
        EXPECT_NEAR(s.X, c.lon, 0.6) << c.latitude;
        EXPECT_NEAR(s.Y, c.lat, 0.6) << c.latitude;
    }
}

TEST(GroundUnits, HeightUnitNames) {
    struct Case {
        const char* name;
        double metres;
    } cases[] = {{"", 1},
                 {"m", 1},
                 {"metre", 1},
                 {"Meters", 1},
                 {"ft", 0.3048},
                 {"Feet", 0.3048},
                 {"US survey foot", 1200.0 / 3937},
                 {"ftUS", 1200.0 / 3937},
                 {"km", 1000},
                 {"cm", 0.01},
                 {"fathoms?", 1}};
    // Unit names match in several spellings regardless of case; an empty name and an unknown one
    // both give 1.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(VerticalUnitMetres(c.name), c.metres) << c.name;
}

TEST(TerragenScaling, FinestStepThatHoldsTheRange) {
    struct Case {
        double low, high;
        bool fits;
    } cases[] = {{0, 0, true},
                 {-3.5, 250.25, true},
                 {100, 100.001, true},
                 {-30000, 2000, true},
                 {40000, 40010, false},
                 {-20000, 20000, false},
                 {0, std::numeric_limits<double>::infinity(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low);
        TerragenScaling s;
        // ChooseTerragenScaling fills s and reports whether the range can be held; ranges that
        // cannot are checked no further.
        ASSERT_EQ(ChooseTerragenScaling(c.low, c.high, s), c.fits);
        if (!c.fits) continue;
        // Both ends are held without clamping, with a step close to range / 65536.
        const double step = s.HeightScale / 65536.0;
        EXPECT_LE(s.HeightScale, std::max(1.0, std::ceil(c.high - c.low)) + 2);
        for (const double h : {c.low, c.high}) {
            const std::int16_t e = TerragenWord(static_cast<float>(h), s);
            // Each end, stored as a word and read back as BaseHeight + word * HeightScale / 65536,
            // must land within half a step, plus a small allowance that grows with the height.
            EXPECT_NEAR(s.BaseHeight + e * step, h, step / 2 + 1e-3 * std::fabs(h) * 1e-3);
        }
    }
}

} // namespace
} // namespace arbolith
