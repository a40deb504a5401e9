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

bool Outside(const SceneState& scene, float x, float y) {
    // Written so that a NaN coordinate counts as outside too.
    return !(x >= 0 && y >= 0 && x <= LastPoint(scene.TerrainPointsX) &&
             y <= LastPoint(scene.TerrainPointsY));
}

} // namespace

float CalcElevation(const SceneState& scene, float x, float y, bool ignoreWater) {
    if (Outside(scene, x, y)) return 0;
    const TerrainGrid& grid = scene.Terrain;
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    const float fx = x - static_cast<float>(ix);
    const float fy = y - static_cast<float>(iy);
    const float h00 = grid.at(ix, iy);
    float h;
    if (fx == 0 && fy == 0) {
        h = h00;
    } else if (fx == 0) {
        h = h00 + (grid.at(ix, iy + 1) - h00) * fy;
    } else if (fy == 0) {
        h = h00 + (grid.at(ix + 1, iy) - h00) * fx;
    } else if (fy > fx) {
        const float h01 = grid.at(ix, iy + 1);
        h = h00 + (h01 - h00) * fy + (grid.at(ix + 1, iy + 1) - h01) * fx;
    } else {
        const float h10 = grid.at(ix + 1, iy);
        h = h00 + (h10 - h00) * fx + (grid.at(ix + 1, iy + 1) - h10) * fy;
    }
    if (!ignoreWater && scene.Waterlevel > h) return scene.Waterlevel;
    return h;
}

double CalcElevationDbl(const SceneState& scene, double x, double y, bool ignoreWater) {
    return CalcElevation(scene, static_cast<float>(x), static_cast<float>(y), ignoreWater);
}

float CalcSlope(const SceneState& scene, float x, float y, bool ignoreWater) {
    if (!ignoreWater && CalcElevation(scene, x, y, true) < scene.Waterlevel) return 0;
    if (Outside(scene, x, y)) return 0;
    const TerrainGrid& grid = scene.Terrain;
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    const float fx = x - static_cast<float>(ix);
    const float fy = y - static_cast<float>(iy);
    float r;
    float u;
    if (fy > fx) {
        r = grid.at(ix + 1, iy + 1) - grid.at(ix, iy + 1);
        u = grid.at(ix, iy) - grid.at(ix, iy + 1);
    } else {
        r = grid.at(ix, iy) - grid.at(ix + 1, iy);
        u = grid.at(ix + 1, iy + 1) - grid.at(ix + 1, iy);
    }
    const double rr = r;
    const double uu = u;
    const double c = 1.0 / std::sqrt(rr * rr + uu * uu + 1.0);
    if (c == 1.0) return 0;
    return static_cast<float>(std::atan(-c / std::sqrt(1.0 - c * c)) * kDegreesPerRadian + 90.0);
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
