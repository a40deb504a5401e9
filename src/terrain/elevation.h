#pragma once
// Height and steepness of the ground anywhere on the terrain grid. Pure readers of the scene's
// grid, point counts and water level; they allocate nothing and read at most four cells.

#include "core/scene_state.h"

namespace arbolith {

// Height at (x, y) from the plane of the grid triangle holding the point. Points outside the
// terrain give 0. Unless ignoreWater, ground below the water level reads as the water level.
float CalcElevation(const SceneState& scene, float x, float y, bool ignoreWater);
// The same in double precision: x and y are rounded to single precision first.
double CalcElevationDbl(const SceneState& scene, double x, double y, bool ignoreWater);

// Slope in degrees (0 <= slope < 90) of the grid triangle holding (x, y); 0 outside the terrain
// and, unless ignoreWater, under water.
float CalcSlope(const SceneState& scene, float x, float y, bool ignoreWater);

// A rough slope at a whole grid point from the spread of its four neighbours (map colouring).
float QuickSlope(const SceneState& scene, int ix, int iy);

} // namespace arbolith
