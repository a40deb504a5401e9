#include "terrain/map_clicks.h"

#include "terrain/elevation.h"
#include "terrain/map_view.h"

#include <cmath>

namespace arbolith {

MapPoint ReadMapPoint(const SceneState& scene, std::int32_t mx, std::int32_t my,
                      float fixHeight) {
    MapPoint p;
    p.X = MapToTerrainX(scene, mx);
    p.Y = MapToTerrainY(scene, kMapLastPixel - my);
    p.Z = fixHeight + CalcElevation(scene, p.X, p.Y, false);
    p.Slope = CalcSlope(scene, p.X, p.Y, true);
    return p;
}

std::optional<Coord2Click> Coord2FromClick(const SceneObject& set, const MapPoint& p) {
    switch (set.Shape) {
    case 2: // Line
        return Coord2Click{p.X, p.Y, p.Z};
    case 5: // Box 1
    case 6: // Box 2
    case 8: // Flight Path
        return Coord2Click{p.X, p.Y, std::nullopt};
    case 3:   // Ellipse
    case 4: { // Ellipsoid: a circle through the clicked point
        const float d = 2 * std::hypot(p.X - set.Coord1.X, p.Y - set.Coord1.Y);
        return Coord2Click{d, d, std::nullopt};
    }
    default:
        return std::nullopt;
    }
}

} // namespace arbolith
