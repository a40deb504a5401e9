#pragma once
// Small scenes for the tests of everything that reads the terrain grid: the grid filled from a
// function of the point, and the ramp many of them share.

#include "core/scene_state.h"

#include <functional>

namespace arbolith::testing {

// Sets the 257 x 257 grid points to height(x, y); the extra row and column stay as they are.
void FillTerrain(SceneState& scene, const std::function<float(int, int)>& height);

// A scene whose grid points hold height(x, y).
SceneState TerrainScene(const std::function<float(int, int)>& height);

// Sets the altitude range to the lowest and highest grid point, as a terrain import does.
void FitAltitudeRange(SceneState& scene);

// Heights rising with x from 0 to 256 (altitude range 0..256), water at waterlevel.
SceneState RampScene(float waterlevel);

} // namespace arbolith::testing
