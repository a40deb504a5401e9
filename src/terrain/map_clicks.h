#pragma once
// What a click on the terrain map reads and what it gives an object set's second coordinate.

#include "core/scene_state.h"

#include <optional>

namespace arbolith {

struct MapPoint {
    float X = 0, Y = 0;
    float Z = 0;     // surface height (water level over lower ground) plus the fixed height
    float Slope = 0; // of the ground itself, water ignored
};

// The terrain point under map pixel (mx, my), rows from the top.
MapPoint ReadMapPoint(const SceneState& scene, std::int32_t mx, std::int32_t my, float fixHeight);

struct Coord2Click {
    float X = 0, Y = 0;
    std::optional<float> Z; // only a Line takes the height too
};

// Coord #2 of the set after a right click at p in coordinate mode; nothing for shapes whose
// second coordinate the map does not set (Point, Image Map).
std::optional<Coord2Click> Coord2FromClick(const SceneObject& set, const MapPoint& p);

} // namespace arbolith
