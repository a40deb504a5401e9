/*
 * Turns a click on the terrain map into a terrain point with its height and slope. From that point
 * it derives the second coordinate an object set takes, chosen by the set's shape.
 */
#include "terrain/map_clicks.h"

#include "terrain/elevation.h"
#include "terrain/map_view.h"

#include <cmath>

namespace arbolith {

MapPoint ReadMapPoint(const SceneState& scene, std::int32_t mx, std::int32_t my, float fixHeight) {
    MapPoint p;
    p.X = MapToTerrainX(scene, mx);
    // Map rows arrive counted from the top; kMapLastPixel - my flips them to the bottom-up rows
    // that MapToTerrainY takes.
    p.Y = MapToTerrainY(scene, kMapLastPixel - my);
    p.Z = fixHeight + CalcElevation(scene, p.X, p.Y, false);
    p.Slope = CalcSlope(scene, p.X, p.Y, true);
    return p;
}

std::optional<Coord2Click> Coord2FromClick(const SceneObject& set, const MapPoint& p) {
    switch (set.Shape) {
    case ObjectShape::Line:
        return Coord2Click{p.X, p.Y, p.Z};
    case ObjectShape::Box1:
    case ObjectShape::Box2:
    case ObjectShape::FlightPath:
        return Coord2Click{p.X, p.Y, std::nullopt};
    case ObjectShape::Ellipse:
    case ObjectShape::Ellipsoid: { // a circle through the clicked point
        // Coord1 is the centre, and the diameter is twice the distance to the click. It is used
        // for both axes, so the shape is a circle.
        const float d = 2 * std::hypot(p.X - set.Coord1.X, p.Y - set.Coord1.Y);
        return Coord2Click{d, d, std::nullopt};
    }
    default:
        return std::nullopt;
    }
}

} // namespace arbolith
