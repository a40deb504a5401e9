/*
 * Computes where the marks over the terrain map go, in map pixels: a cross-hair at the read-out
 * point, the camera with its centre line and two field-of-view edges, the outline of the shown
 * object set, and the shown trajectory frame. PlotOverlays starts from an all-hidden MapOverlays
 * and fills only the members that apply. Every terrain position passes through TerrainToMapPixel,
 * so the marks follow the map's zoom and pan. A Point set additionally gets the rotated, scaled
 * bounding box of its library object.
 */
#include "terrain/map_overlays.h"

#include "core/library_type.h"
#include "terrain/directions.h"
#include "terrain/map_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace arbolith {

namespace {

// Side of the circle markers in pixels; CircleAt centres this square on the point.
constexpr double kMarkSize = 8;
// Length of each field-of-view edge in pixels; it does not change with the map zoom.
constexpr double kViewLineLength = 150;

struct MapPixel {
    double column, row;
};

MapPixel ToPixel(const SceneState& scene, float x, float y) {
    const MapPicturePixel pixel = TerrainToMapPixel(scene, x, y);
    return {static_cast<double>(pixel.Column), static_cast<double>(pixel.Row)};
}

MapLine Line(MapPixel from, MapPixel to) {
    return {true, from.column, from.row, to.column, to.row};
}

MapMark CircleAt(MapPixel centre) {
    return {MapMark::Kind::Circle,
            MapMark::Style::Outline,
            centre.column - kMarkSize / 2,
            centre.row - kMarkSize / 2,
            kMarkSize,
            kMarkSize};
}

// A linear search by type name: the first match wins if names repeat, and nullptr means no
// footprint is drawn.
const LibraryObject* FindLibraryType(const SceneState& scene, const std::string& type) {
    for (const LibraryObject& object : scene.Library)
        if (LibraryTypeName(object) == type) return &object;
    return nullptr;
}

void PlotFootprint(const SceneState& scene, const SceneObject& set, MapOverlays& marks) {
    const LibraryObject* object = FindLibraryType(scene, set.Type);
    if (!object) return;
    // Corners are offsets from the bounding-box centre BBoxO, scaled per axis and rotated about
    // the set's origin before being moved to Coord1. For example, a 2 x 4 box centred at 0 with
    // scale 1 gives corners (±1, ±2).
    const float halfX = object->BBox.X / 2, halfY = object->BBox.Y / 2;
    const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    std::array<MapPixel, 4> corners{};
    for (int i = 0; i < 4; ++i) {
        float x = (object->BBoxO.X + signs[i][0] * halfX) * set.Scale.X;
        float y = (object->BBoxO.Y + signs[i][1] * halfY) * set.Scale.Y;
        RotateXY(x, y, set.Rotation.Z);
        corners[static_cast<std::size_t>(i)] = ToPixel(scene, x + set.Coord1.X, y + set.Coord1.Y);
    }
    // (i + 1) % 4 joins corner 3 back to corner 0, closing the outline.
    for (std::size_t i = 0; i < 4; ++i) marks.sqLine[i] = Line(corners[i], corners[(i + 1) % 4]);
}

void PlotSet(const SceneState& scene, const SceneObject& set, MapOverlays& marks) {
    const MapPixel c1 = ToPixel(scene, set.Coord1.X, set.Coord1.Y);
    switch (set.Shape) {
    case ObjectShape::Point:
        marks.CircleMarker = CircleAt(c1);
        PlotFootprint(scene, set, marks);
        break;
    case ObjectShape::Line:
        marks.CircleMarker = CircleAt(c1);
        marks.Point1 = Line(c1, ToPixel(scene, set.Coord2.X, set.Coord2.Y));
        break;
    case ObjectShape::Ellipse:
    case ObjectShape::Ellipsoid: {
        // Coord2 holds the full width and depth in terrain units; multiplying by MapZoom gives
        // pixels, and the box is centred on Coord1's pixel.
        const double width = static_cast<double>(set.Coord2.X) * scene.MapZoom;
        const double height = static_cast<double>(set.Coord2.Y) * scene.MapZoom;
        const bool filled = set.Shape == ObjectShape::Ellipsoid;
        marks.CircleMarker = {MapMark::Kind::Ellipse,
                              filled ? MapMark::Style::Area : MapMark::Style::Outline,
                              c1.column - width / 2,
                              c1.row - height / 2,
                              width,
                              height};
        break;
    }
    case ObjectShape::Box1:
    case ObjectShape::Box2: {
        const MapPixel c2 = ToPixel(scene, set.Coord2.X, set.Coord2.Y);
        // The two corners may come in any order, so min and max give the rectangle's top-left and
        // its size.
        const double left = std::min(c1.column, c2.column), top = std::min(c1.row, c2.row);
        marks.CircleMarker = {MapMark::Kind::Rectangle,
                              MapMark::Style::Area,
                              left,
                              top,
                              std::max(c1.column, c2.column) - left,
                              std::max(c1.row, c2.row) - top};
        break;
    }
    default: // Image Map and Flight Path sets have no shape on the map
        break;
    }
}

void PlotCamera(const SceneState& scene, MapOverlays& marks) {
    const MapPixel camera = ToPixel(scene, scene.Camera.X, scene.Camera.Y);
    marks.CamLineCentre = Line(camera, ToPixel(scene, scene.Target.X, scene.Target.Y));
    // The half angle of the view is atan(1 / CameraZoom); a zoom of 1 gives 45 degrees on either
    // side of the heading.
    const double a = std::atan(1.0 / scene.CameraZoom);
    // Direction.X is taken in degrees.
    const double heading = scene.Direction.X * std::numbers::pi / 180;
    const auto edge = [&](double angle) {
        // A heading of 0 points up the picture and grows clockwise, because the column grows with
        // sin while the row (counted from the top) falls with cos.
        return Line(camera, {camera.column + kViewLineLength * std::sin(angle),
                             camera.row - kViewLineLength * std::cos(angle)});
    };
    marks.CamLine1 = edge(heading + a);
    marks.CamLine2 = edge(heading - a);
}

} // namespace

MapOverlays PlotOverlays(const SceneState& scene, const OverlayInputs& inputs) {
    MapOverlays marks;
    // The cross-hair spans the whole picture: a vertical line at the read-out column and a
    // horizontal line at the row flipped to count from the top.
    const double column = TerrainToMapX(scene, inputs.CrossX);
    const double row = kMapLastPixel - TerrainToMapY(scene, inputs.CrossY);
    marks.LineX = {true, column, 0, column, kMapLastPixel};
    marks.LineY = {true, 0, row, kMapLastPixel, row};
    PlotCamera(scene, marks);
    // Null pointers in inputs leave those marks hidden.
    if (inputs.ShownSet) PlotSet(scene, *inputs.ShownSet, marks);
    if (inputs.ShownFrame) {
        const TrajectoryPoint& frame = *inputs.ShownFrame;
        const MapPixel from =
            ToPixel(scene, static_cast<float>(frame.PosX), static_cast<float>(frame.PosY));
        marks.FrameLine = Line(
            from, ToPixel(scene, static_cast<float>(frame.TarX), static_cast<float>(frame.TarY)));
        marks.FrameMarker = CircleAt(from);
    }
    return marks;
}

} // namespace arbolith
