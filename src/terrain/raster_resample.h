#pragma once
// Bringing an elevation raster onto another number of points.

#include "terrain/elevation_raster.h"

namespace arbolith {

// Resamples to pointsX x pointsY (each at least 2), separately per axis: an axis that shrinks
// averages the source cells each new point covers (narrowed at the edges so that the average
// stays centred on the point), an axis that grows interpolates linearly.
// The first and last points stay where they were, so the ground keeps its extent and the steps
// grow or shrink accordingly; heights keep their unit. The source must hold no NaN.
ElevationRaster ResampleRaster(const ElevationRaster& source, int pointsX, int pointsY);

} // namespace arbolith
