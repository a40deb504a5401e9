/*
 * Computes flight path lengths and their per-frame samples. For each frame, ChooseSpan picks a
 * span and SpanFraction turns the frame into a fraction along that span's trajectory.
 * EvaluateFrame then stores GetPointAlongPath's position and GetInterference's vibration in
 * FramePoints and FrameOffsets. CalcFlightPath resets both arrays to AnimationFrameCount entries
 * and fills frames 1 upward in order. CalcFlightPathFrame only grows the arrays as far as one
 * frame and fills that one. Trajectories are looked up by name once per call through
 * SpanTrajectories.
 */
#include "animation/flight_paths.h"

#include "animation/trajectory_geometry.h"
#include "animation/waves.h"
#include "core/number_text.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace arbolith {

std::int32_t GetFlightPathLength(const SceneState& scene, std::int32_t p) {
    // Path indices are 1-based.
    if (p <= 0 || p > scene.FlightPathCount()) return 0;
    std::int32_t length = 0;
    for (const FlightPathTrajectory& span : Element(scene.FlightPaths, p).Trajectories) {
        // The order of the spans does not matter. With spans 1-120 and 100-200 the length is 200.
        length = std::max(length, span.EndPoint);
    }
    return length;
}

std::string FlightPathLengthProblem(const SceneState& scene, std::int32_t p) {
    const std::int32_t frames = GetFlightPathLength(scene, p);
    // A missing path has length 0, so it always passes.
    if (frames <= kMaxAnimationFrames) return "";
    return "The flight path \"" + Element(scene.FlightPaths, p).Name + "\" ends at frame " +
           std::to_string(frames) + ". Animations have frames 1 to " +
           std::to_string(kMaxAnimationFrames) + ": correct its end frame first.";
}

std::int32_t ChooseSpan(const FlightPath& path, std::int32_t frame) {
    std::int32_t nearest = 0;
    std::int64_t nearestDistance = std::numeric_limits<std::int64_t>::max();
    for (std::int32_t s = 1; s <= path.TrajectoryCount(); ++s) {
        const FlightPathTrajectory& span = Element(path.Trajectories, s);
        // The first span in list order that holds the frame wins, even if later spans overlap it.
        if (span.StartPoint <= frame && frame <= span.EndPoint) return s;
        // The difference is taken in 64 bits, so even extreme int32 frames and end points cannot
        // overflow.
        const std::int64_t distance = frame < span.StartPoint
                                          ? std::int64_t{span.StartPoint} - frame
                                          : std::int64_t{frame} - span.EndPoint;
        // The strict < keeps the earlier span on a tie. With spans 1-10 and 20-30, frame 15 is 5
        // from each and gets span 1.
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = s;
        }
    }
    return nearest;
}

namespace {

// Where in its span a frame lies: 0 at StartPoint, 1 at EndPoint, outside [0, 1] beyond them.
double SpanFraction(const FlightPathTrajectory& span, std::int32_t frame) {
    // Dividing by EndPoint - StartPoint would be a division by zero here.
    if (span.StartPoint == span.EndPoint) {
        // A span of one frame: the trajectory's first point before it, its last from then on.
        return frame >= span.StartPoint ? 1.0 : 0.0;
    }
    // For example, span 1-121 at frame 61 gives 60 / 120 = 0.5.
    return (static_cast<double>(frame) - span.StartPoint) /
           (static_cast<double>(span.EndPoint) - span.StartPoint);
}

// The trajectory each span follows, looked up once per path rather than once per frame.
std::vector<const Trajectory*> SpanTrajectories(const SceneState& scene, const FlightPath& path) {
    std::vector<const Trajectory*> trajectories;
    trajectories.reserve(path.Trajectories.size());
    for (const FlightPathTrajectory& span : path.Trajectories) {
        // The vector is parallel to path.Trajectories, so Element(trajectories, s) is span s's
        // trajectory.
        trajectories.push_back(TrajectoryAt(scene, FindTrajectory(scene, span.Name)));
    }
    return trajectories;
}

void EvaluateFrame(SceneState& scene, FlightPath& path,
                   const std::vector<const Trajectory*>& trajectories, std::int32_t frame) {
    TrajectoryPoint& sample = Element(path.FramePoints, frame);
    TrajectoryPoint& offset = Element(path.FrameOffsets, frame);
    const std::int32_t s = ChooseSpan(path, frame);
    if (s == 0) { // a path without spans stays at the origin without vibration
        sample = TrajectoryPoint{};
        offset = TrajectoryPoint{};
        return;
    }
    const FlightPathTrajectory& span = Element(path.Trajectories, s);
    sample = GetPointAlongPath(Element(trajectories, s), SpanFraction(span, frame));
    // CalcFlightPath calls this for frame 1 upward. That fixes the order of the random-chain draws
    // the header describes.
    offset = GetInterference(scene, frame, span);
}

} // namespace

void CalcFlightPathFrame(SceneState& scene, std::int32_t p, std::int32_t frame) {
    // Frames are 1-based, and a missing path is left untouched.
    if (p <= 0 || p > scene.FlightPathCount() || frame <= 0) return;
    FlightPath& path = Element(scene.FlightPaths, p);
    const auto needed = static_cast<std::size_t>(frame);
    // The arrays only grow here, so other frames' samples are kept.
    if (path.FramePoints.size() < needed) path.FramePoints.resize(needed);
    if (path.FrameOffsets.size() < needed) path.FrameOffsets.resize(needed);
    EvaluateFrame(scene, path, SpanTrajectories(scene, path), frame);
}

void CalcFlightPath(SceneState& scene, std::int32_t p) {
    if (p <= 0 || p > scene.FlightPathCount()) return;
    FlightPath& path = Element(scene.FlightPaths, p);
    const std::int32_t frames = std::max(scene.AnimationFrameCount, 0);
    // Assign discards the samples of any earlier, longer frame count.
    path.FramePoints.assign(static_cast<std::size_t>(frames), TrajectoryPoint{});
    path.FrameOffsets.assign(static_cast<std::size_t>(frames), TrajectoryPoint{});
    const std::vector<const Trajectory*> trajectories = SpanTrajectories(scene, path);
    for (std::int32_t frame = 1; frame <= frames; ++frame) {
        EvaluateFrame(scene, path, trajectories, frame);
    }
}

void CalcFlightPaths(SceneState& scene) {
    // Paths are evaluated in list order, which the random wave depends on.
    for (std::int32_t p = 1; p <= scene.FlightPathCount(); ++p) CalcFlightPath(scene, p);
}

std::string FormatTrajName(const FlightPathTrajectory& span) {
    return FormatNumber(span.StartPoint, "0000") + "-" + FormatNumber(span.EndPoint, "0000") +
           "   " + span.Name;
}

} // namespace arbolith
