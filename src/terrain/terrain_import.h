#pragma once
// Reading a Terragen terrain file (.ter) into the scene's height grid.

#include "core/scene_state.h"
#include "terrain/terrain_convert.h"

#include <string>

namespace arbolith {

class Ui;

enum class TerrainImportResult {
    Loaded,  // the file's terrain replaced the grid
    Flat,    // no file named: a flat terrain of height 0
    Missing, // the file named is not there: a flat terrain too, which the front end reports
    Refused, // not 257 x 257 points and not resampled; the previous terrain stays
    Failed,  // unreadable or not a terrain file; the previous terrain stays
};

// What the front ends say about a terrain file that is not there (lines split by "\r").
std::string MissingTerrainMessage(const SceneState& scene);

// Reads scene.TerrainFile into the grid, raw heights, altitude range and height scaling, and
// clears HeightfieldExported. Shows progress and reports refusals and failures through ui.
// A terrain of another size is resampled to a file of its own in the Terrains folder when the
// user agrees, and that file is loaded instead.
TerrainImportResult ImportTerrain(SceneState& scene, Ui& ui);

// Converts source (see ConvertTerrainFile), points scene.TerrainFile at the file written and
// imports it. A failure shows failureText with the reason and keeps the previous terrain.
TerrainImportResult ImportConvertedTerrain(SceneState& scene, Ui& ui, const std::string& source,
                                           const TerrainConversion& options,
                                           ElevationReader& reader, const std::string& failureText,
                                           ConvertedTerrain* converted = nullptr);

} // namespace arbolith
