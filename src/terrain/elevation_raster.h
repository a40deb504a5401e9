#pragma once
// A grid of elevations of any size, as read from a terrain or elevation file before it is
// brought onto the scene's 257 x 257 grid.

#include "core/run_outcome.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace arbolith {

struct ElevationRaster {
    int Width = 0;
    int Height = 0;
    std::vector<float> Heights; // row after row, x fastest; NaN where the source has no data
    // Ground distance between neighbouring points along x and y, in the unit of Heights.
    double StepX = 1;
    double StepY = 1;
    // What one unit of Heights and steps is in metres (informative: written as the file's scale).
    double MetresPerUnit = 1;

    float at(int x, int y) const { return Heights[Index(x, y)]; }
    float& at(int x, int y) { return Heights[Index(x, y)]; }
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
               static_cast<std::size_t>(x);
    }
};

// A raster's size in points, or why it cannot be read.
struct RasterSizeResult : RunOutcome {
    int Width = 0;
    int Height = 0;
};

// A raster read from a file, or why it cannot be.
struct RasterReadResult : RunOutcome {
    ElevationRaster Raster;
};

// A window of a raster in source pixels.
struct CropRect {
    int X = 0;
    int Y = 0;
    int W = 0;
    int H = 0;
};

// Rasters read at once hold at most this many points (10000 x 10000, 400 MB of heights): a
// small sparse or compressed file can declare a raster far beyond memory.
constexpr std::int64_t kMostRasterPoints = 100'000'000;

// "" when a width x height raster (a crop when crop is set) may be read; otherwise the refusal
// with its size and the limit.
std::string RasterSizeProblem(int width, int height, bool crop);

// True when the window lies inside a width x height raster and holds at least 2 x 2 points.
bool CropFits(const CropRect& crop, int width, int height);

// The largest square centred in a width x height raster.
CropRect LargestCentredSquare(int width, int height);

// A square of the given side (at least 2, at most the shorter side) centred as near to
// (centreX, centreY) as the raster allows.
CropRect SquareAt(double centreX, double centreY, int side, int width, int height);

// The window of a raster as a raster of its own (the window must fit).
ElevationRaster CropRaster(const ElevationRaster& raster, const CropRect& crop);

} // namespace arbolith
