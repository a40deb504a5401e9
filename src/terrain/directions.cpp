/*
 * Converts between view angles in degrees and a target point, and rotates plane coordinates.
 * Heading and pitch come from the offset to the target, and a target is placed a fixed 100 units
 * ahead horizontally.
 */
#include "terrain/directions.h"

#include "core/angles.h"

#include <cmath>

namespace arbolith {

namespace {
constexpr double kDegreesPerRadian = 57.29577951;
constexpr double kRadiansPerDegree = 0.01745329252;
} // namespace

ViewAngles AnglesFromTarget(const LockedVectorD& position, const LockedVectorD& target,
                            double bank) {
    const double dx = target.X - position.X;
    const double dy = target.Y - position.Y;
    ViewAngles angles;
    angles.Heading = GetAngle(dx, dy, true) * kDegreesPerRadian;
    // Pitch is measured against this horizontal distance, not the full 3D distance, so it is the
    // angle above the ground plane.
    const double d = std::sqrt(dx * dx + dy * dy);
    angles.Pitch = GetAngle(target.Z - position.Z, d, false) * kDegreesPerRadian;
    angles.Bank = bank;
    return angles;
}

LockedVectorD TargetFromAngles(const LockedVectorD& position, double heading, double pitch) {
    const double h = heading * kRadiansPerDegree;
    const double p = pitch * kRadiansPerDegree;
    LockedVectorD target;
    target.X = position.X + 100.0 * std::sin(h);
    target.Y = position.Y + 100.0 * std::cos(h);
    // The rise is tan(pitch) times the fixed horizontal 100: pitch 45 gives Z + 100, and a pitch
    // near ±90 grows without bound.
    target.Z = position.Z + 100.0 * std::tan(p);
    return target;
}

void RotateXY(double& x, double& y, double angle) {
    const double a = angle * kRadiansPerDegree;
    const double s = std::sin(a);
    const double c = std::cos(a);
    // Clockwise by angle: with angle 90, s = 1 and c = 0, so (0, 1) becomes (1, 0), turning +Y
    // into +X like a heading of 90.
    const double nx = y * s + x * c;
    const double ny = y * c - x * s;
    x = nx;
    y = ny;
}

void RotateXY(float& x, float& y, float angle) {
    double dx = x;
    double dy = y;
    RotateXY(dx, dy, static_cast<double>(angle));
    x = static_cast<float>(dx);
    y = static_cast<float>(dy);
}

} // namespace arbolith
