/*
 * Builds the preview's camera from the scene or its current view, an orbit view around the terrain
 * centre, and a 4x4 clip matrix. ClipMatrix swaps to drawing axes (x, altitude, y), builds a view
 * basis turned by the bank, then a perspective projection whose far plane is the terrain diagonal.
 * Matrix4 is column-major: SetRow writes one row across all four columns, and Transform reads the
 * matrix with the same indexing.
 */
#include "preview/hardware_camera.h"

#include <algorithm>
#include <cmath>

namespace arbolith {

namespace {

constexpr double kRadiansPerDegree = 0.01745329252;
constexpr double kNearPlane = 1;

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(double s, const Vec3& a) { return {s * a.x, s * a.y, s * a.z}; }
Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The unit vector along v, or fallback when v has no usable length.
Vec3 Unit(const Vec3& v, const Vec3& fallback) {
    const double length = std::sqrt(Dot(v, v));
    // Catches zero, NaN and infinite lengths, so an eye sitting on its target looks along +z in
    // drawing axes.
    if (!(length > 1e-9) || !std::isfinite(length)) return fallback;
    return (1 / length) * v;
}

// Element (row, column) lives at row + 4 * column.
void SetRow(Matrix4& m, int row, const Vec3& v, double w) {
    m[static_cast<std::size_t>(row)] = static_cast<float>(v.x);
    m[static_cast<std::size_t>(4 + row)] = static_cast<float>(v.y);
    m[static_cast<std::size_t>(8 + row)] = static_cast<float>(v.z);
    m[static_cast<std::size_t>(12 + row)] = static_cast<float>(w);
}

} // namespace

HardwareCamera CameraFor(const SceneState& scene, bool useCurrentView) {
    HardwareCamera camera;
    if (useCurrentView) {
        const TrajectoryPoint& v = scene.CurrentView;
        camera = {v.PosX, v.PosY, v.PosZ, v.TarX, v.TarY, v.TarZ, v.DirZ, v.Zoom};
    } else {
        camera = {scene.Camera.X, scene.Camera.Y, scene.Camera.Z,    scene.Target.X,
                  scene.Target.Y, scene.Target.Z, scene.Direction.Z, scene.CameraZoom};
    }
    return camera;
}

TrajectoryPoint OrbitView(const SceneState& scene, const TrajectoryPoint& view, double startX,
                          double startY, double x, double y) {
    TrajectoryPoint orbit = view;
    const double halfX = scene.TerrainPointsX / 2.0, halfY = scene.TerrainPointsY / 2.0;
    const double water = scene.Waterlevel;
    const double a = (x - startX) * kRadiansPerDegree;
    orbit.TarX = halfX;
    orbit.TarY = halfY;
    orbit.TarZ = water;
    // The horizontal drag in degrees turns the camera around an ellipse of half the terrain size:
    // a 90-degree drag puts it at (2*halfX, halfY).
    orbit.PosX = halfX + halfX * std::sin(a);
    orbit.PosY = halfY + halfY * std::cos(a);
    // The vertical drag raises the camera, kept between the water level and 200 above it.
    orbit.PosZ = std::clamp(water + (y - startY), water, water + 200.0);
    orbit.Zoom = 1;
    return orbit;
}

double FieldOfView(double zoom) {
    constexpr double kMin = 1 * kRadiansPerDegree, kMax = 179 * kRadiansPerDegree;
    // No zoom, a negative one or one that is not a number: the widest view.
    if (!(zoom > 0)) return kMax;
    // Zoom 1 gives 2*atan(1) = 90 degrees, and zoom 2 about 53 degrees.
    return std::clamp(2 * std::atan(1 / zoom), kMin, kMax);
}

Matrix4 ClipMatrix(const SceneState& scene, const HardwareCamera& camera, double aspect) {
    // A zero, negative or non-finite aspect is treated as square.
    if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 1;
    // Drawing axes: (x, altitude, y).
    const Vec3 eye{camera.EyeX, camera.EyeZ, camera.EyeY};
    const Vec3 target{camera.TargetX, camera.TargetZ, camera.TargetY};
    const Vec3 up{0, 1, 0};
    const Vec3 forward = Unit(target - eye, {0, 0, 1});
    // Looking straight up or down makes Cross(up, forward) vanish, so right falls back to +x.
    const Vec3 right = Unit(Cross(up, forward), {1, 0, 0});
    // forward and right are orthogonal unit vectors, so upward needs no normalising.
    const Vec3 upward = Cross(forward, right);
    // The bank turns the picture about the line of sight.
    const double b = camera.Bank * kRadiansPerDegree;
    const Vec3 screenX = std::cos(b) * right + (-std::sin(b)) * upward;
    const Vec3 screenY = std::sin(b) * right + std::cos(b) * upward;

    // On a 257 by 257 terrain the far plane lies about 363.4 away.
    const double farPlane = std::sqrt(double(scene.TerrainPointsX) * scene.TerrainPointsX +
                                      double(scene.TerrainPointsY) * scene.TerrainPointsY);
    const double f = 1 / std::tan(FieldOfView(camera.Zoom) / 2);
    // After division by w, depth maps to -1 at the near plane and +1 at the far plane: at distance
    // n the depth is (f+n)/(f-n) - 2f/(f-n) = -1.
    const double depthScale = (farPlane + kNearPlane) / (farPlane - kNearPlane);
    const double depthShift = -2 * farPlane * kNearPlane / (farPlane - kNearPlane);

    Matrix4 m{};
    SetRow(m, 0, f * screenX, -f * Dot(screenX, eye));
    // The field of view spans the horizontal axis; the vertical scale is multiplied by aspect.
    SetRow(m, 1, f * aspect * screenY, -f * aspect * Dot(screenY, eye));
    SetRow(m, 2, depthScale * forward, -depthScale * Dot(forward, eye) + depthShift);
    // The w row holds the distance along the line of sight, which drives the perspective divide.
    SetRow(m, 3, forward, -Dot(forward, eye));
    return m;
}

// Takes a point in drawing order (x, altitude, y) and returns clip coordinates before division by
// w.
std::array<double, 4> Transform(const Matrix4& m, double x, double altitude, double y) {
    std::array<double, 4> out{};
    for (std::size_t row = 0; row < 4; ++row) {
        out[row] = m[row] * x + m[4 + row] * altitude + m[8 + row] * y + m[12 + row];
    }
    return out;
}

} // namespace arbolith
