#include "placement/trajectory_marks.h"

#include <algorithm>
#include <cmath>

namespace arbolith {

namespace {

bool IsGrey(Colour c) { return RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c); }

// Only over unpainted (or grey, as in a picture from a file) pixels: paint stays.
void Mark(ImageMapPicture& picture, int column, int row, Colour colour) {
    if (!ImageMapPicture::Contains(column, row)) return;
    const Colour under = picture.at(column, row);
    if (under == kUnpainted || IsGrey(under)) picture.set(column, row, colour);
}

// Whole part of a value, kept within int range for points far off the map.
int WholePart(double value) {
    return static_cast<int>(std::clamp(std::trunc(value), -1.0e6, 1.0e6));
}

} // namespace

void PlotTrajectoryOnImageMap(const Trajectory& trajectory, Colour colour,
                              ImageMapPicture& picture) {
    for (const TrajectoryPoint& point : trajectory.Points) {
        if (!std::isfinite(point.PosX) || !std::isfinite(point.PosY)) continue;
        const int x = WholePart(point.PosX);
        const int y = WholePart(256.0 - 256.0 * point.PosY / 257.0);
        Mark(picture, x, y, colour);
        Mark(picture, x + 1, y, colour);
        Mark(picture, x - 1, y, colour);
        Mark(picture, x, y - 1, colour);
        Mark(picture, x, y + 1, colour);
    }
}

} // namespace arbolith
