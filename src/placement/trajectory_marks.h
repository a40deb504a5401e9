#pragma once
// Trajectory points marked on the placement image map, so that paint can follow a camera path.

#include "core/records.h"
#include "placement/image_map.h"

namespace arbolith {

// Marks every point of the trajectory as a small cross (the pixel under it and its four
// neighbours) in colour, only where nothing (or grey) is painted, so that paint survives.
void PlotTrajectoryOnImageMap(const Trajectory& trajectory, Colour colour,
                              ImageMapPicture& picture);

} // namespace arbolith
