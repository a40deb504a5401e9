/*
 * Computes points along trajectories by straight or Catmull-Rom interpolation between stored
 * points. Bank is treated as an angle that wraps at 360, and heading and pitch are rebuilt from
 * the interpolated position and target. EndPoint first settles missing, single-point and
 * out-of-range cases; PlaceOf then maps the path fraction to a 1-based segment and a share within
 * it. The file also provides 1-based trajectory lookup by index or name, and the two conversions
 * between a point's angles and its target.
 */
#include "animation/trajectory_geometry.h"

#include "placement/ignore_case.h"
#include "terrain/directions.h"

#include <cmath>
#include <cstddef>

namespace arbolith {

float InterpolateValue(double a, double b, double u, bool asAngle) {
    if (asAngle) {
        // Example: a = 350, b = 10 gives |370 - 350| = 20 < 340, so b becomes 370 and u = 0.5
        // yields 360. With a = 10, b = 350, a becomes 370 instead.
        if (std::fabs(b + 360 - a) < std::fabs(b - a)) {
            b += 360;
        } else if (std::fabs(b - a - 360) < std::fabs(b - a)) {
            a += 360;
        }
    }
    return static_cast<float>((b - a) * u + a);
}

double NormaliseAngle(double angle) {
    if (!std::isfinite(angle)) return 0;
    // fmod instead of repeated steps of 360 so that huge values cannot stall the loop.
    angle = std::fmod(angle, 360.0);
    // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 here.
    if (angle < 0) angle += 360;
    // A tiny negative such as -1e-20 plus 360 rounds to exactly 360 in double, so it is pulled
    // back to 0.
    if (angle >= 360) angle -= 360;
    return angle;
}

namespace {

double Sign(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

void MoveNextTo(double& x, double reference) {
    // Shifts x by one turn towards reference when they are more than 180 apart. For example, x =
    // 350 with reference 10 becomes -10. Since inputs are already in [0, 360), one step is enough.
    if (std::fabs(x - reference) > 180) x -= 360 * Sign(x - reference);
}

} // namespace

float SplineValue(double p0, double p1, double p2, double p3, double u, bool asAngle) {
    if (asAngle) {
        p0 = NormaliseAngle(p0);
        p1 = NormaliseAngle(p1);
        p2 = NormaliseAngle(p2);
        p3 = NormaliseAngle(p3);
        MoveNextTo(p0, p1);
        MoveNextTo(p2, p1);
        // p3 is compared with the already shifted p2, keeping the chain continuous. Example: p1 =
        // 350, p2 = 10 becomes 370, then p3 = 20 becomes 380.
        MoveNextTo(p3, p2);
    }
    // The tangents at p1 and p2 are half the difference of their neighbours. The cubic Hermite
    // basis then gives exactly p1 at u = 0 and p2 at u = 1.
    const double m1 = 0.5 * (p2 - p0);
    const double m2 = 0.5 * (p3 - p1);
    const double u2 = u * u;
    const double u3 = u2 * u;
    const float value = static_cast<float>(p1 * (2 * u3 - 3 * u2 + 1) + p2 * (-2 * u3 + 3 * u2) +
                                           m1 * (u3 - 2 * u2 + u) + m2 * (u3 - u2));
    if (!asAngle) return value;
    const float wrapped = static_cast<float>(NormaliseAngle(value));
    // A value just below 0 rounds up to 360 in single precision; keep the range half-open.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

const Trajectory* TrajectoryAt(const SceneState& scene, std::int32_t t) {
    // The range check comes before Element, so a bad index gives nullptr rather than an element
    // access.
    if (t <= 0 || t > scene.TrajectoryCount()) return nullptr;
    return &Element(scene.Trajectories, t);
}

namespace {

// Segment k (1-based, k + 1 <= n) and the share u of the way from point k to k + 1.
struct SegmentPlace {
    std::int32_t k = 1;
    double u = 0;
};

SegmentPlace PlaceOf(std::int32_t n, double f) {
    // Maps f onto the 1-based point scale. For example, n = 5 and f = 0.6 give b = 3.4, so k = 3
    // and u = 0.4, between points 3 and 4.
    const double b = (n - 1) * f + 1;
    SegmentPlace place;
    place.k = static_cast<std::int32_t>(std::floor(b));
    place.u = b - place.k;
    if (place.k >= n) { // f just below 1 can round b up to n
        place.k = n - 1;
        place.u = 1;
    }
    // A negative f clamps to the start of the first segment.
    if (place.k < 1) {
        place.k = 1;
        place.u = 0;
    }
    return place;
}

const TrajectoryPoint& PointOf(const Trajectory& trajectory, std::int32_t k) {
    return trajectory.Points[static_cast<std::size_t>(k - 1)];
}

// Handles what both interpolators share: no points, the ends and a single point.
bool EndPoint(const Trajectory* trajectory, double f, TrajectoryPoint& result) {
    if (trajectory == nullptr || trajectory->Points.empty()) {
        result = TrajectoryPoint{};
        return true;
    }
    // NaN fails every ordering test, so it is caught explicitly; otherwise it would pass through
    // to PlaceOf.
    if (std::isnan(f) || f <= 0 || trajectory->Points.size() == 1) {
        result = trajectory->Points.front();
        return true;
    }
    if (f >= 1) {
        result = trajectory->Points.back();
        return true;
    }
    return false;
}

void AimAtTarget(TrajectoryPoint& p) {
    // Heading and pitch are replaced by what AnglesFromTarget returns for position and target. The
    // current bank is passed in and the returned bank is stored.
    const ViewAngles angles = AnglesFromTarget({p.PosX, p.PosY, p.PosZ, 0, 0, 0},
                                               {p.TarX, p.TarY, p.TarZ, 0, 0, 0}, p.DirZ);
    p.DirX = angles.Heading;
    p.DirY = angles.Pitch;
    p.DirZ = angles.Bank;
}

} // namespace

TrajectoryPoint GetPointAlongPath(const Trajectory* trajectory, double f) {
    TrajectoryPoint result;
    if (EndPoint(trajectory, f, result)) return result;
    const SegmentPlace place = PlaceOf(trajectory->PointCount(), f);
    const TrajectoryPoint& a = PointOf(*trajectory, place.k);
    const TrajectoryPoint& b = PointOf(*trajectory, place.k + 1);
    const double u = place.u;
    result.PosX = InterpolateValue(a.PosX, b.PosX, u, false);
    result.PosY = InterpolateValue(a.PosY, b.PosY, u, false);
    result.PosZ = InterpolateValue(a.PosZ, b.PosZ, u, false);
    result.TarX = InterpolateValue(a.TarX, b.TarX, u, false);
    result.TarY = InterpolateValue(a.TarY, b.TarY, u, false);
    result.TarZ = InterpolateValue(a.TarZ, b.TarZ, u, false);
    // Bank is interpolated before AimAtTarget because AimAtTarget reads DirZ. The end points'
    // heading and pitch themselves are never interpolated.
    result.DirZ = InterpolateValue(a.DirZ, b.DirZ, u, true);
    AimAtTarget(result);
    result.Zoom = InterpolateValue(a.Zoom, b.Zoom, u, false);
    result.Speed = InterpolateValue(a.Speed, b.Speed, u, false);
    return result;
}

TrajectoryPoint GetPointAlongPath(const SceneState& scene, std::int32_t t, double f) {
    return GetPointAlongPath(TrajectoryAt(scene, t), f);
}

TrajectoryPoint GetSmoothPointAlongPath(const Trajectory* trajectory, double f) {
    TrajectoryPoint result;
    if (EndPoint(trajectory, f, result)) return result;
    const std::int32_t n = trajectory->PointCount();
    const SegmentPlace place = PlaceOf(n, f);
    const std::int32_t k = place.k;
    // At the ends the missing neighbour is repeated. For k = 1, point 1 serves as p0; for n = 4
    // and k = 3, p3 is point 4.
    const TrajectoryPoint& p0 = PointOf(*trajectory, k > 1 ? k - 1 : 1);
    const TrajectoryPoint& p1 = PointOf(*trajectory, k);
    const TrajectoryPoint& p2 = PointOf(*trajectory, k + 1);
    const TrajectoryPoint& p3 = PointOf(*trajectory, k + 1 < n ? k + 2 : n);
    const double u = place.u;
    auto spline = [&](double TrajectoryPoint::*field, bool asAngle) {
        return SplineValue(p0.*field, p1.*field, p2.*field, p3.*field, u, asAngle);
    };
    result.PosX = spline(&TrajectoryPoint::PosX, false);
    result.PosY = spline(&TrajectoryPoint::PosY, false);
    result.PosZ = spline(&TrajectoryPoint::PosZ, false);
    result.TarX = spline(&TrajectoryPoint::TarX, false);
    result.TarY = spline(&TrajectoryPoint::TarY, false);
    result.TarZ = spline(&TrajectoryPoint::TarZ, false);
    result.Zoom = spline(&TrajectoryPoint::Zoom, false);
    // Set before AimAtTarget, which reads the bank.
    result.DirZ = spline(&TrajectoryPoint::DirZ, true);
    // Speed is interpolated linearly between the two segment ends only.
    result.Speed = InterpolateValue(p1.Speed, p2.Speed, u, false);
    AimAtTarget(result);
    return result;
}

TrajectoryPoint GetSmoothPointAlongPath(const SceneState& scene, std::int32_t t, double f) {
    return GetSmoothPointAlongPath(TrajectoryAt(scene, t), f);
}

std::int32_t FindTrajectory(const SceneState& scene, std::string_view name) {
    // A linear scan, so with duplicate names the lowest index wins.
    for (std::int32_t i = 1; i <= scene.TrajectoryCount(); ++i) {
        if (EqualsIgnoringCase(Element(scene.Trajectories, i).Name, name)) return i;
    }
    return 0;
}

void CalcHeading(TrajectoryPoint& point) { AimAtTarget(point); }

void CalcTarget(TrajectoryPoint& point) {
    // Only position, heading and pitch feed the target; the bank plays no part.
    const LockedVectorD target =
        TargetFromAngles({point.PosX, point.PosY, point.PosZ, 0, 0, 0}, point.DirX, point.DirY);
    point.TarX = target.X;
    point.TarY = target.Y;
    point.TarZ = target.Z;
}

} // namespace arbolith
