#pragma once
// Reading a Terragen terrain file (.ter) into the scene's height grid.

#include "core/scene_state.h"

namespace arbolith {

class Ui;

enum class TerrainImportResult {
    Loaded,  // the file's terrain replaced the grid
    Flat,    // no file named or none there: a flat terrain of height 0
    Refused, // not 257 x 257 points; the previous terrain stays
    Failed,  // unreadable or not a terrain file; the previous terrain stays
};

// Reads scene.TerrainFile into the grid, raw heights, altitude range and height scaling, and
// clears HeightfieldExported. Shows progress and reports refusals and failures through ui.
TerrainImportResult ImportTerrain(SceneState& scene, Ui& ui);

} // namespace arbolith
