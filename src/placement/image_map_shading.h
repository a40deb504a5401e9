#pragma once
// The grey terrain picture the placement image map is painted over: higher ground lighter,
// water dark blue. Coloured paint is kept when the picture is shaded again.

#include "placement/image_map.h"

namespace arbolith {

// The shade of terrain point (x, y): red on a flat terrain, dark blue at or under the water,
// else a grey from the altitude range.
Colour TerrainShade(const SceneState& scene, int x, int y);

// Shades the pixel of terrain point (x, y) (column x, row TerrainPointsY - 1 - y); points that
// fall outside the picture are skipped.
void PlotTerrainPoint(const SceneState& scene, ImageMapPicture& picture, int x, int y);

// With clearFirst the whole picture becomes plain shading; otherwise only grey and black pixels
// are shaded again and every coloured pixel (paint) stays.
void OverLayTerrain(const SceneState& scene, ImageMapPicture& picture, bool clearFirst);

} // namespace arbolith
