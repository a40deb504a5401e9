#pragma once
// Lengths, travel times and bank angles of trajectories. Trajectories are given by their 1-based
// index; 0 or an index past the end counts as a trajectory without points.

#include "core/scene_state.h"

#include <cstdint>

namespace arbolith {

// Sum of the straight segment lengths (single-precision running sum); 0 below two points.
float GetLengthOfPath(const SceneState& scene, std::int32_t t);
// Path fraction where the distance d along the path is reached; 1 at or beyond the end.
float FindDistanceAlongPath(const SceneState& scene, std::int32_t t, float d);

// Travel time with uniform acceleration between the point speeds along every segment. Callers
// refuse trajectories with two successive zero speeds first; such a segment makes the result 1.
float GetTimeOfPath(const SceneState& scene, std::int32_t t);
// Path fraction reached after the given time; 1 at or beyond the end (and at a segment whose
// two speeds add up to 0).
float FindTimeAlongPath(const SceneState& scene, std::int32_t t, float time);

// Bank in degrees at point k from the horizontal turn of the path there; positive for a turn to
// the right. The end points, and a point next to a segment without horizontal length, give 0.
double CalcBankAngle(const SceneState& scene, std::int32_t t, std::int32_t k, double sensitivity);

// The number k of the first point whose predecessor k - 1 also has speed 0; 0 when none.
std::int32_t FirstZeroSpeedPair(const SceneState& scene, std::int32_t t);

} // namespace arbolith
