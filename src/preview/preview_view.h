#pragma once
// The line preview's eye and projection: where the eye is, the view matrix from its three
// angles and the screen scale, and the perspective projection of a scene point onto the
// preview's window units (x to the right, y upward, 0 at the centre, the width 1000 units).

#include "core/scene_state.h"

#include <array>
#include <optional>

namespace arbolith {

// Which camera the preview looks through.
enum class PreviewViewChoice { Standard, Movie, Isometric };

struct PreviewView {
    double ex = 0, ey = 0, eh = 0;            // eye position (grid x, grid y, height)
    double psi = 0, theta = 0, phi = 0;       // turn, pitch and roll in radians
    std::array<std::array<double, 3>, 3> m{}; // m[0][0] is m11
    double S = 0;                             // screen scale
};

struct PreviewPoint {
    double x = 0, y = 0;
};

// Standard: the scene camera; Movie: CurrentView (the last frame previewed or script written);
// Isometric: a fixed point south-east of the terrain looking down over its centre.
PreviewView SetUpView(const SceneState& scene, PreviewViewChoice choice);

// The view matrix for the given angles (radians).
std::array<std::array<double, 3>, 3> ViewMatrix(double psi, double theta, double phi);

// The point (x, y, h) on screen; none when it lies at or behind the eye (depth <= 0.001).
std::optional<PreviewPoint> Project(const PreviewView& view, double x, double y, double h);

} // namespace arbolith
