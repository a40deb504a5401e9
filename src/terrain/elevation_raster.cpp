/*
 * Checks raster and crop sizes against the read limit, chooses square crop windows and copies a
 * window out as a raster of its own. CropRaster only asserts that its window fits, so a window is
 * meant to pass CropFits first.
 */
#include "terrain/elevation_raster.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace arbolith {

std::string RasterSizeProblem(int width, int height, bool crop) {
    // The product is 64-bit: 50000 x 50000 would overflow int but gives 2,500,000,000 here, which
    // is above the limit.
    const std::int64_t points = static_cast<std::int64_t>(width) * height;
    if (points <= kMostRasterPoints) return {};
    return std::string(crop ? "The crop" : "The raster") + " has " + std::to_string(width) + " x " +
           std::to_string(height) + " = " + std::to_string(points) + " points; at most " +
           std::to_string(kMostRasterPoints) + " are read at once. " +
           (crop ? "Choose a smaller crop" : "Import a crop of it");
}

bool CropFits(const CropRect& crop, int width, int height) {
    // Written as W <= width - X rather than X + W <= width, so the sum of large values cannot
    // overflow.
    return crop.X >= 0 && crop.Y >= 0 && crop.W >= 2 && crop.H >= 2 && crop.W <= width - crop.X &&
           crop.H <= height - crop.Y;
}

CropRect LargestCentredSquare(int width, int height) {
    const int side = std::min(width, height);
    // An odd leftover rounds down: 5 x 2 gives side 2 starting at (1, 0).
    return {(width - side) / 2, (height - side) / 2, side, side};
}

CropRect SquareAt(double centreX, double centreY, int side, int width, int height) {
    // The upper bound is kept at least 2 so clamp's low never exceeds its high, even for a raster
    // narrower than 2.
    side = std::clamp(side, 2, std::max(2, std::min(width, height)));
    const auto place = [side](double centre, int extent) {
        const int start = static_cast<int>(std::lround(centre - side / 2.0));
        // Centre 10.3 with side 4 starts at lround(8.3) = 8; the clamp then pulls the start back
        // so the square stays inside the extent.
        return std::clamp(start, 0, std::max(0, extent - side));
    };
    return {place(centreX, width), place(centreY, height), side, side};
}

ElevationRaster CropRaster(const ElevationRaster& raster, const CropRect& crop) {
    assert(CropFits(crop, raster.Width, raster.Height));
    ElevationRaster out;
    out.Width = crop.W;
    out.Height = crop.H;
    out.StepX = raster.StepX;
    out.StepY = raster.StepY;
    out.MetresPerUnit = raster.MetresPerUnit;
    out.Heights.resize(static_cast<std::size_t>(crop.W) * static_cast<std::size_t>(crop.H));
    for (int y = 0; y < crop.H; ++y) {
        // Each window row is contiguous in both rasters, so one copy per row suffices.
        const float* from = &raster.Heights[raster.Index(crop.X, crop.Y + y)];
        std::copy(from, from + crop.W, &out.Heights[out.Index(0, y)]);
    }
    return out;
}

} // namespace arbolith
