#pragma once
// What "Plot on Terrain" marks on the terrain map: one point per placed copy, in its set's
// marker colour, and the pen those points are drawn with at the map's zoom.

#include "core/scene_state.h"

#include <vector>

namespace arbolith {

struct PlacedMark {
    double X = 0; // terrain grid coordinates
    double Y = 0;
    double Z = 0; // height, for the 3D preview
    Colour MarkerColour = 0;
};

// One mark per entry of PlacedInstances, in order. A copy whose set no longer exists (the list
// was edited after the run) is left out rather than guessed at.
std::vector<PlacedMark> PlacedMarks(const SceneState& scene);

// 1 below zoom 2, else round(zoom / 2 + 1): marks stay visible as the map is enlarged.
int MarkPenWidth(float mapZoom);

} // namespace arbolith
