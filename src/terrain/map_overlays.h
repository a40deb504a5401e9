#pragma once
// Where the marks over the terrain map go: the cross-hair, the camera and its field of view,
// the shape of the object set being edited and the trajectory frame on show. Positions are map
// pixels, columns from the left and rows from the top.

#include "core/scene_state.h"

#include <array>

namespace arbolith {

struct MapLine {
    bool Visible = false;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

struct MapMark {
    enum class Kind { Hidden, Circle, Ellipse, Rectangle };
    enum class Style { Outline, Area }; // area shapes look different from outlines
    Kind Shape = Kind::Hidden;
    Style Look = Style::Outline;
    double Left = 0, Top = 0, Width = 0, Height = 0;
};

struct MapOverlays {
    MapLine LineX, LineY; // cross-hair
    MapLine CamLineCentre, CamLine1, CamLine2;
    MapMark CircleMarker;
    MapLine Point1;
    std::array<MapLine, 4> sqLine; // footprint of a Point set's library object
    MapLine FrameLine;
    MapMark FrameMarker;
};

struct OverlayInputs {
    float CrossX = 0, CrossY = 0;          // the X and Y read-outs
    const SceneObject* ShownSet = nullptr; // the set the Objects List shows, if shown
    const TrajectoryPoint* ShownFrame = nullptr;
};

MapOverlays PlotOverlays(const SceneState& scene, const OverlayInputs& inputs);

} // namespace arbolith
