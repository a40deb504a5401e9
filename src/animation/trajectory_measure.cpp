/*
 * Measures trajectories from point positions and speeds. It gives path length and travel time,
 * with speed changing evenly in time along each segment. The inverse lookups turn a distance or a
 * time into a path fraction, on the same equal-share-per-segment scale GetPointAlongPath uses. It
 * also derives bank angles from the horizontal turn at a point and finds consecutive zero speeds.
 * An invalid index yields no points list, which counts as zero segments.
 */
#include "animation/trajectory_measure.h"

#include "animation/trajectory_geometry.h"

#include <cmath>
#include <cstddef>

namespace arbolith {

namespace {

constexpr double kDegreesPerRadian = 57.29577951;
// Stands for an infinite ratio when the two segments are at right angles.
constexpr double kRightAngleRatio = 9999999;

const std::vector<TrajectoryPoint>* PointsOf(const SceneState& scene, std::int32_t t) {
    const Trajectory* trajectory = TrajectoryAt(scene, t);
    return trajectory ? &trajectory->Points : nullptr;
}

double SegmentLength(const TrajectoryPoint& a, const TrajectoryPoint& b) {
    const double dx = b.PosX - a.PosX;
    const double dy = b.PosY - a.PosY;
    const double dz = b.PosZ - a.PosZ;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

std::int32_t SegmentCount(const std::vector<TrajectoryPoint>* points) {
    // A single point gives 0 segments. An empty list gives -1, so loops over k < segments do not
    // run.
    return points == nullptr ? 0 : static_cast<std::int32_t>(points->size()) - 1;
}

} // namespace

float GetLengthOfPath(const SceneState& scene, std::int32_t t) {
    const auto* points = PointsOf(scene, t);
    float length = 0;
    for (std::int32_t k = 0; k < SegmentCount(points); ++k) {
        length = static_cast<float>(length + SegmentLength((*points)[k], (*points)[k + 1]));
    }
    return length;
}

float FindDistanceAlongPath(const SceneState& scene, std::int32_t t, float d) {
    const auto* points = PointsOf(scene, t);
    const std::int32_t segments = SegmentCount(points);
    float remaining = d;
    for (std::int32_t k = 0; k < segments; ++k) {
        const float length = static_cast<float>(SegmentLength((*points)[k], (*points)[k + 1]));
        if (length > remaining) {
            // Each segment is an equal share of the fraction whatever its length. Example:
            // segments of 10 and 30 with d = 20 give (1 + 10 / 30) / 2 ≈ 0.667.
            return static_cast<float>((k + static_cast<double>(remaining) / length) / segments);
        }
        remaining -= length;
    }
    return 1;
}

float GetTimeOfPath(const SceneState& scene, std::int32_t t) {
    const auto* points = PointsOf(scene, t);
    double time = 0;
    for (std::int32_t k = 0; k < SegmentCount(points); ++k) {
        const TrajectoryPoint& a = (*points)[k];
        const TrajectoryPoint& b = (*points)[k + 1];
        const double speeds = a.Speed + b.Speed;
        if (speeds == 0) return 1;
        // With even acceleration the average speed is (v1 + v2) / 2, so the time is 2L / (v1 +
        // v2). Example: L = 100 with speeds 10 and 30 gives 5.
        time += 2 * SegmentLength(a, b) / speeds;
    }
    return static_cast<float>(time);
}

float FindTimeAlongPath(const SceneState& scene, std::int32_t t, float time) {
    const auto* points = PointsOf(scene, t);
    const std::int32_t segments = SegmentCount(points);
    float remaining = time;
    for (std::int32_t k = 0; k < segments; ++k) {
        const double v1 = (*points)[k].Speed;
        const double v2 = (*points)[k + 1].Speed;
        if (v1 + v2 == 0) return 1;
        const float segmentTime =
            static_cast<float>(2 * SegmentLength((*points)[k], (*points)[k + 1]) / (v1 + v2));
        if (segmentTime > remaining) {
            const double s = static_cast<double>(remaining) / segmentTime;
            // Converts the time share s into a distance share. Distance v1·t + (v2 - v1)·t²/(2T),
            // divided by L = T(v1 + v2)/2, gives this formula, which reaches 1 at s = 1. Example:
            // v1 = 10, v2 = 30, s = 0.5 gives 0.375.
            const double r = s * (2 * v1 + (v2 - v1) * s) / (v1 + v2);
            return static_cast<float>((k + r) / segments);
        }
        remaining -= segmentTime;
    }
    return 1;
}

double CalcBankAngle(const SceneState& scene, std::int32_t t, std::int32_t k, double sensitivity) {
    const auto* points = PointsOf(scene, t);
    const std::int32_t n = points ? static_cast<std::int32_t>(points->size()) : 0;
    // A point needs a neighbour on each side, so point 1, point n and any missing trajectory give
    // 0.
    if (k <= 1 || k >= n) return 0;
    const TrajectoryPoint& before = (*points)[static_cast<std::size_t>(k - 2)];
    const TrajectoryPoint& at = (*points)[static_cast<std::size_t>(k - 1)];
    const TrajectoryPoint& after = (*points)[static_cast<std::size_t>(k)];
    // Only X and Y are used, so climbs and descents do not count as turns.
    const double ux = at.PosX - before.PosX;
    const double uy = at.PosY - before.PosY;
    const double wx = after.PosX - at.PosX;
    const double wy = after.PosY - at.PosY;
    const double uLength = std::sqrt(ux * ux + uy * uy);
    const double wLength = std::sqrt(wx * wx + wy * wy);
    // A segment without horizontal length has no direction, so there is no turn to bank into
    // (a duplicated point would otherwise read as a right-angle turn).
    if (uLength == 0 || wLength == 0) return 0;
    const double dot = wx * ux + wy * uy;
    const double cross = wx * uy - ux * wy;
    // cross / dot is the tangent of the turn angle between the two segments. At a right angle the
    // fixed large ratio drives atan close to 90 degrees.
    const double ratio = dot == 0 ? kRightAngleRatio : cross / dot;
    // The ratio is scaled by sensitivity and divided by the mean segment length, so the same turn
    // over shorter segments banks harder. A sensitivity of 0 gives 0.
    return std::atan(ratio * sensitivity / ((wLength + uLength) / 2)) * kDegreesPerRadian;
}

std::int32_t FirstZeroSpeedPair(const SceneState& scene, std::int32_t t) {
    const auto* points = PointsOf(scene, t);
    for (std::int32_t k = 0; k < SegmentCount(points); ++k) {
        // k is 0-based, so the pair is points k + 1 and k + 2 by 1-based number, and the second is
        // returned.
        if ((*points)[k].Speed == 0 && (*points)[k + 1].Speed == 0) return k + 2;
    }
    return 0;
}

} // namespace arbolith
