#include "placement/separation.h"

#include <algorithm>
#include <cmath>

namespace arbolith {

namespace {

// Grids never get more cells than this per copy expected (plus a small floor), so memory stays
// proportional to the copies however small the separation is.
constexpr std::int64_t kCellsPerCopy = 2;
constexpr std::int64_t kMinCells = 4096;
constexpr int kMaxCellsPerSide = 4096;

} // namespace

float SeparationDistance(double x1, double y1, double z1, double x2, double y2, double z2) {
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    const double dz = z1 - z2;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

void SeparationGrid::StartGroup(const SeparationRule& rule, const SceneState& scene,
                                std::int64_t expectedCopies) {
    rule_ = rule;
    points_.clear();
    next_.clear();
    const std::int64_t expected = std::max<std::int64_t>(expectedCopies, 0);
    points_.reserve(static_cast<std::size_t>(expected));
    next_.reserve(static_cast<std::size_t>(expected));

    // The grid spans the terrain; copies outside it (flight paths) fall into the border cells.
    const double extent = std::max(
        1.0, static_cast<double>(std::max(scene.TerrainPointsX, scene.TerrainPointsY)) - 1);
    // Cells as wide as the distance searched most often: the minimum, else the maximum.
    double cell = rule.Min > 0 ? rule.Min : rule.Max;
    if (!(cell > 0)) cell = extent;
    const std::int64_t maxCells = std::max(kMinCells, kCellsPerCopy * expected);
    const int maxSide = static_cast<int>(
        std::min<double>(kMaxCellsPerSide, std::floor(std::sqrt(static_cast<double>(maxCells)))));
    const double side = std::min<double>(maxSide, std::ceil(extent / cell));
    cellsX_ = cellsY_ = std::max(1, static_cast<int>(side));
    inverseCell_ = cellsX_ / extent;
    head_.assign(static_cast<std::size_t>(cellsX_) * static_cast<std::size_t>(cellsY_), -1);
}

int SeparationGrid::CellOf(double v, int cells) const {
    const double c = std::floor(v * inverseCell_);
    if (!(c >= 0)) return 0; // also NaN
    if (c >= cells - 1) return cells - 1;
    return static_cast<int>(c);
}

SeparationGrid::CellRange SeparationGrid::RangeAround(double x, double y, float radius) const {
    // A copy that passes the single-precision comparison lies within radius up to rounding of
    // the double distance; the margin keeps such copies inside the searched cells.
    const double r = static_cast<double>(radius) * (1 + 1e-9) + 1e-9;
    return {CellOf(x - r, cellsX_), CellOf(x + r, cellsX_), CellOf(y - r, cellsY_),
            CellOf(y + r, cellsY_)};
}

void SeparationGrid::Add(double x, double y, double z) {
    const auto index = static_cast<std::int32_t>(points_.size());
    points_.push_back({x, y, z});
    const std::size_t cell =
        static_cast<std::size_t>(CellOf(x, cellsX_)) * static_cast<std::size_t>(cellsY_) +
        static_cast<std::size_t>(CellOf(y, cellsY_));
    next_.push_back(head_[cell]);
    head_[cell] = index;
}

bool SeparationGrid::AnyWithin(double x, double y, double z, float radius, bool& near) const {
    const auto check = [&](const Point& p) {
        const float d = SeparationDistance(x, y, z, p.X, p.Y, p.Z);
        if (d < rule_.Max) near = true;
        return d < radius;
    };
    const CellRange range = RangeAround(x, y, radius);
    // When the square holds more cells than there are copies, looking at every copy is cheaper.
    if (range.Cells() > static_cast<std::int64_t>(points_.size())) {
        for (const Point& p : points_)
            if (check(p)) return true;
        return false;
    }
    for (int cx = range.x0; cx <= range.x1; ++cx) {
        const std::size_t column = static_cast<std::size_t>(cx) * static_cast<std::size_t>(cellsY_);
        for (int cy = range.y0; cy <= range.y1; ++cy) {
            for (std::int32_t i = head_[column + static_cast<std::size_t>(cy)]; i >= 0;
                 i = next_[static_cast<std::size_t>(i)]) {
                if (check(points_[static_cast<std::size_t>(i)])) return true;
            }
        }
    }
    return false;
}

bool SeparationGrid::Rejects(double x, double y, double z, bool firstCopy) {
    bool near = firstCopy;
    if (rule_.Min > 0 && AnyWithin(x, y, z, rule_.Min, near)) return true;
    if (rule_.Max > 0 && !near) {
        bool unused = false;
        if (!AnyWithin(x, y, z, rule_.Max, unused)) return true;
    }
    return false;
}

} // namespace arbolith
