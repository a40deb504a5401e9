#pragma once
// Flight paths: spans of trajectories over frame ranges, evaluated into one position sample and
// one vibration sample per animation frame. After CalcFlightPaths, FramePoints[frame - 1] and
// FrameOffsets[frame - 1] of every flight path hold frame 1 .. AnimationFrameCount (use
// Element(path.FramePoints, frame)).

#include "core/scene_state.h"
#include "placement/find_flight_path.h" // FindFlightPath, shared with the placement engine

#include <cstdint>
#include <string>
#include <string_view>

namespace arbolith {

// The largest EndPoint among the path's spans; 0 without spans or for an index naming no path.
std::int32_t GetFlightPathLength(const SceneState& scene, std::int32_t p);

// The most frames an animation may have: every frame holds a sample of every flight path and a
// line in the frame list, so a mistyped end frame must not be taken at its word.
constexpr std::int32_t kMaxAnimationFrames = 1'000'000;

// "" when the path ends within the bound, else the message that says so and gives the bound.
std::string FlightPathLengthProblem(const SceneState& scene, std::int32_t p);

// Fills the samples of every flight path, in list order, for scene.AnimationFrameCount frames at
// scene.FPS. The random wave draws from the scene's random chain in that order.
void CalcFlightPaths(SceneState& scene);
void CalcFlightPath(SceneState& scene, std::int32_t p);
void CalcFlightPathFrame(SceneState& scene, std::int32_t p, std::int32_t frame);

// The span a frame follows: the first span holding it, else the nearest in time (the earlier in
// the list on a tie). 1-based; 0 for a path without spans.
std::int32_t ChooseSpan(const FlightPath& path, std::int32_t frame);

// The span's line in the span list, for example "0001-0120   Camera Run".
std::string FormatTrajName(const FlightPathTrajectory& span);

} // namespace arbolith
