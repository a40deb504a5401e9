/*
 * SetUpView takes the eye position and three angles from the chosen camera, then builds the view
 * matrix from those angles. Project uses that matrix: row 2 gives a point's depth, and rows 0 and
 * 1 give its screen offsets. Both offsets are scaled by S and divided by the depth.
 */
#include "preview/preview_view.h"

#include "terrain/elevation.h"

#include <cmath>

namespace arbolith {

namespace {

constexpr double kRadiansPerDegree = 0.01745329252;

// Heading, pitch and bank in degrees become turn, pitch and roll of the view.
void SetAngles(PreviewView& view, double heading, double pitch, double bank) {
    // Heading h becomes psi = (360 − h) degrees in radians, and the bank changes sign.
    view.phi = -bank * kRadiansPerDegree;
    view.theta = pitch * kRadiansPerDegree;
    view.psi = (360 - heading) * kRadiansPerDegree;
}

} // namespace

std::array<std::array<double, 3>, 3> ViewMatrix(double psi, double theta, double phi) {
    const double s1 = std::sin(phi), c1 = std::cos(phi);
    const double s2 = std::sin(theta), c2 = std::cos(theta);
    const double s3 = std::sin(psi), c3 = std::cos(psi);
    // With all angles zero this is the identity: depth is dy, screen x is dx and screen y is the
    // height difference. That view looks along +y.
    return {{{s3 * s2 * s1 + c3 * c1, c2 * s1, s3 * c1 - c3 * s2 * s1},
             {s3 * s2 * c1 - c3 * s1, c2 * c1, -c3 * s2 * c1 - s3 * s1},
             {-s3 * c2, s2, c3 * c2}}};
}

PreviewView SetUpView(const SceneState& scene, PreviewViewChoice choice) {
    PreviewView view;
    switch (choice) {
    case PreviewViewChoice::Standard:
        view.ex = scene.Camera.X;
        view.ey = scene.Camera.Y;
        view.eh = scene.Camera.Z;
        SetAngles(view, scene.Direction.X, scene.Direction.Y, scene.Direction.Z);
        // A point at depth w lies w / zoom to the side on the window's edge: with zoom 1, a point
        // 10 ahead and 10 to the right lands at x = 500.
        view.S = 500.0 * scene.CameraZoom;
        break;
    case PreviewViewChoice::Movie: {
        const TrajectoryPoint& v = scene.CurrentView;
        view.ex = v.PosX;
        view.ey = v.PosY;
        view.eh = v.PosZ;
        SetAngles(view, v.DirX, v.DirY, v.DirZ);
        view.S = 500.0 * v.Zoom;
        break;
    }
    case PreviewViewChoice::Isometric:
        view.ex = 384;
        view.ey = -128;
        // The eye height follows the ground at the terrain point (128, 128).
        view.eh = 256 + CalcElevation(scene, 128, 128, false);
        view.phi = 0;
        view.theta = -0.6108652382;
        view.psi = 0.7853981634;
        view.S = 1250;
        break;
    }
    view.m = ViewMatrix(view.psi, view.theta, view.phi);
    return view;
}

std::optional<PreviewPoint> Project(const PreviewView& view, double x, double y, double h) {
    const double dx = x - view.ex;
    const double dh = h - view.eh;
    const double dy = y - view.ey;
    const auto& m = view.m;
    const double w = dx * m[2][0] + dh * m[2][1] + dy * m[2][2];
    // Written so that a NaN depth counts as behind the eye as well.
    if (!(w > 0.001)) return std::nullopt;
    // Dividing by the depth w gives the perspective; nearer points spread farther from the centre.
    return PreviewPoint{view.S * (dx * m[0][0] + dh * m[0][1] + dy * m[0][2]) / w,
                        view.S * (dx * m[1][0] + dh * m[1][1] + dy * m[1][2]) / w};
}

} // namespace arbolith
