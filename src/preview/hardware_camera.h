#pragma once
// The hardware preview's camera: the scene camera or CurrentView, the orbit camera the user
// drags around the terrain, and the matrix that takes a vertex in the drawing axes
// (x, altitude, y) to clip space (OpenGL conventions, column-major).

#include "core/scene_state.h"

#include <array>

namespace arbolith {

struct HardwareCamera {
    double EyeX = 0, EyeY = 0, EyeZ = 0; // scene coordinates (z is height)
    double TargetX = 0, TargetY = 0, TargetZ = 0;
    double Bank = 0; // degrees
    double Zoom = 1;
};

// CurrentView when useCurrentView is set, else the scene's camera and target.
HardwareCamera CameraFor(const SceneState& scene, bool useCurrentView);

// The orbit camera for a drag from (startX, startY) to (x, y), in twentieths of the window's
// width and height: it circles the terrain's centre, looking at it at water level, turning a
// degree per twentieth across and rising a unit per twentieth downward (at most 200 above the
// water, never below it). Only position, target and zoom of view change.
TrajectoryPoint OrbitView(const SceneState& scene, const TrajectoryPoint& view, double startX,
                          double startY, double x, double y);

using Matrix4 = std::array<float, 16>; // column-major

// Near plane 1, far plane the terrain's diagonal; the width of a window of the given aspect
// (width / height) spans the camera's horizontal field of view, so that the picture is framed
// as the render and the line preview frame it.
Matrix4 ClipMatrix(const SceneState& scene, const HardwareCamera& camera, double aspect);

// The horizontal field of view of a zoom, 2 atan(1 / zoom) radians, kept between 1 and 179
// degrees.
double FieldOfView(double zoom);

// A point in the drawing axes through the matrix: clip coordinates (x, y, z, w).
std::array<double, 4> Transform(const Matrix4& m, double x, double altitude, double y);

} // namespace arbolith
