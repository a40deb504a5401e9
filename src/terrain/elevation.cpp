#include "terrain/elevation.h"

#include <algorithm>
#include <cmath>

namespace arbolith {

namespace {

constexpr double kDegreesPerRadian = 57.29577951;

// The highest valid coordinate along an axis; the grid holds at most 257 points plus a zero row.
float LastPoint(std::int16_t points) {
    return static_cast<float>(std::min<int>(points, TerrainGrid::kSize - 1) - 1);
}

// Arc tangent of a non-negative value to double precision (the classic rational approximation
// after reduction to |x| <= 0.66). The library's atan took more than half of every slope sample.
inline double SlopeAtan(double x) {
    static constexpr double P[] = {-8.750608600031904122785E-1, -1.615753718733365076637E1,
                                   -7.500855792314704667340E1, -1.228866684490136173410E2,
                                   -6.485021904942025371773E1};
    static constexpr double Q[] = {2.485846490142306297962E1, 1.650270098316988542046E2,
                                   4.328810604912902668951E2, 4.853903996359136964868E2,
                                   1.945506571482613964425E2};
    constexpr double kMoreBits = 6.123233995736765886130E-17;
    double base = 0;
    double extra = 0;
    if (x > 2.41421356237309504880) {
        base = 1.57079632679489661923;
        extra = kMoreBits;
        x = -1.0 / x;
    } else if (x > 0.66) {
        base = 0.78539816339744830962;
        extra = 0.5 * kMoreBits;
        x = (x - 1.0) / (x + 1.0);
    }
    const double z = x * x;
    const double p = (((P[0] * z + P[1]) * z + P[2]) * z + P[3]) * z + P[4];
    const double q = ((((z + Q[0]) * z + Q[1]) * z + Q[2]) * z + Q[3]) * z + Q[4];
    return base + (x * (z * p / q) + x + extra);
}

bool Outside(const SceneState& scene, float x, float y) {
    // Written so that a NaN coordinate counts as outside too.
    return !(x >= 0 && y >= 0 && x <= LastPoint(scene.TerrainPointsX) &&
             y <= LastPoint(scene.TerrainPointsY));
}

// The grid cell holding a point inside the terrain, split by its diagonal from (ix, iy) to
// (ix + 1, iy + 1). The triangle holding the point runs through h00, the middle corner and h11.
struct Triangle {
    float h00, middle, h11;
    float along1, along2; // fractions along the edges h00-middle and middle-h11
};

inline Triangle TriangleAt(const TerrainGrid& grid, float x, float y) {
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    const float fx = x - static_cast<float>(ix);
    const float fy = y - static_cast<float>(iy);
    const bool upper = fy > fx; // compared in single precision
    const float h01 = grid.at(ix, iy + 1);
    const float h10 = grid.at(ix + 1, iy);
    return Triangle{grid.at(ix, iy), upper ? h01 : h10, grid.at(ix + 1, iy + 1), upper ? fy : fx,
                    upper ? fx : fy};
}

} // namespace

float CalcElevation(const SceneState& scene, float x, float y, bool ignoreWater) {
    if (Outside(scene, x, y)) return 0;
    // On a grid line or point the second fraction is 0 and the plane formula reduces exactly to
    // the interpolation along the line (or to the stored height).
    const Triangle t = TriangleAt(scene.Terrain, x, y);
    const float h = t.h00 + (t.middle - t.h00) * t.along1 + (t.h11 - t.middle) * t.along2;
    if (!ignoreWater && scene.Waterlevel > h) return scene.Waterlevel;
    return h;
}

double CalcElevationDbl(const SceneState& scene, double x, double y, bool ignoreWater) {
    return CalcElevation(scene, static_cast<float>(x), static_cast<float>(y), ignoreWater);
}

namespace {

// Cells per axis whose triangles can be sampled: 0..256 (the last reads the zero border).
constexpr int kSlopeCells = TerrainGrid::kSize - 1;

// The rises along the triangle's two legs, one grid step each; the normal's angle with the
// vertical is arccos(1 / sqrt(r² + u² + 1)) = atan(sqrt(r² + u²)).
float TriangleSlope(float h00, float middle, float h11) {
    const double r = static_cast<double>(h11) - middle;
    const double u = static_cast<double>(h00) - middle;
    return static_cast<float>(SlopeAtan(std::sqrt(r * r + u * u)) * kDegreesPerRadian);
}

// A triangle's slope is the same everywhere on it, so every triangle's slope is worked out once
// per terrain (about 130,000 of them) and sampling becomes a lookup.
const float* TriangleSlopes(const TerrainGrid& grid) {
    std::vector<float>& slopes = grid.Derived();
    if (!grid.DerivedCurrent()) {
        slopes.resize(static_cast<std::size_t>(kSlopeCells) * kSlopeCells * 2);
        std::size_t i = 0;
        for (int ix = 0; ix < kSlopeCells; ++ix) {
            for (int iy = 0; iy < kSlopeCells; ++iy) {
                const float h00 = grid.at(ix, iy);
                const float h11 = grid.at(ix + 1, iy + 1);
                slopes[i++] = TriangleSlope(h00, grid.at(ix + 1, iy), h11); // lower
                slopes[i++] = TriangleSlope(h00, grid.at(ix, iy + 1), h11); // upper
            }
        }
        grid.MarkDerivedCurrent();
    }
    return slopes.data();
}

} // namespace

float CalcSlope(const SceneState& scene, float x, float y, bool ignoreWater) {
    if (!ignoreWater && CalcElevation(scene, x, y, true) < scene.Waterlevel) return 0;
    if (Outside(scene, x, y)) return 0;
    // A point on a grid line or grid point uses the lower triangle, as the comparison of the
    // fractions gives.
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    const bool upper = (y - static_cast<float>(iy)) > (x - static_cast<float>(ix));
    const std::size_t cell =
        static_cast<std::size_t>(ix) * kSlopeCells + static_cast<std::size_t>(iy);
    return TriangleSlopes(scene.Terrain)[cell * 2 + (upper ? 1 : 0)];
}

float QuickSlope(const SceneState& scene, int ix, int iy) {
    float s = 0;
    const int maxX = std::min<int>(scene.TerrainPointsX, TerrainGrid::kSize - 1);
    const int maxY = std::min<int>(scene.TerrainPointsY, TerrainGrid::kSize - 1);
    if (ix > 0 && ix < maxX && iy > 0 && iy < maxY) {
        const TerrainGrid& grid = scene.Terrain;
        const float n[4] = {grid.at(ix - 1, iy), grid.at(ix + 1, iy), grid.at(ix, iy - 1),
                            grid.at(ix, iy + 1)};
        const float m = (n[0] + n[1] + n[2] + n[3]) / 4.0f;
        float sum = 0;
        for (float v : n) sum += (v - m) * (v - m);
        s = std::sqrt(sum / 4.0f);
    }
    return static_cast<float>(std::atan(static_cast<double>(s)) * kDegreesPerRadian);
}

} // namespace arbolith
