#pragma once
// Reading a Terragen terrain file (.ter) into the scene's height grid.

#include "core/scene_state.h"
#include "terrain/terrain_convert.h"

#include <string>

namespace arbolith {

class Ui;

// Done: the grid holds the file's terrain, or a flat one. Failed: the previous terrain stays, and
// Error (module "ImportTerrain", or the converter's or reader's) says why.
struct TerrainImportResult : RunOutcome {
    bool Flat = false;    // no file named, or the one named is missing: a flat terrain of height 0
    bool Missing = false; // the file named is not there, which the front end reports
    bool Refused = false; // Failed for its size: not 257 x 257 points and not resampled

    // The file's terrain replaced the grid.
    bool Loaded() const { return Done() && !Flat; }
};

// What the front ends say about a terrain file that is not there (lines split by "\r").
std::string MissingTerrainMessage(const SceneState& scene);

// Reads scene.TerrainFile into the grid, raw heights, altitude range and height scaling, and
// clears HeightfieldExported. Shows progress and reports refusals and failures through ui (and
// returns their reports).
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
