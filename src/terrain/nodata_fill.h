#pragma once
// Filling the holes of an elevation raster.

#include "terrain/elevation_raster.h"

namespace arbolith {

// Gives every NaN (or infinite) point a height from its neighbours, working inwards from the edges of each
// hole: each ring takes the mean of its already known 8-neighbours. Returns false (and leaves
// the raster alone) when no point holds data at all.
bool FillNoData(ElevationRaster& raster);

} // namespace arbolith
