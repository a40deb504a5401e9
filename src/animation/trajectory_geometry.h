#pragma once
// Interpolating along trajectories and keeping a point's direction and target consistent.
// A place on a trajectory of n points is its path fraction f: 0 is point 1, 1 is point n, and
// every segment takes an equal share of f whatever its length.

#include "core/records.h"
#include "core/scene_state.h"

#include <cstdint>
#include <string_view>

namespace arbolith {

// (b - a) * u + a in single precision. As an angle the pair is first unwrapped so that the
// interpolation takes the shorter way across 0/360; the result is not brought back into range.
float InterpolateValue(double a, double b, double u, bool asAngle);

// Catmull-Rom value between p1 and p2 in single precision; as an angle the neighbours are moved
// next to p1 first and the result lies in [0, 360).
float SplineValue(double p0, double p1, double p2, double p3, double u, bool asAngle);

// The same angle in [0, 360); a value that is not finite gives 0.
double NormaliseAngle(double angle);

// The trajectory with 1-based index t, or nullptr for 0 or an index past the end.
const Trajectory* TrajectoryAt(const SceneState& scene, std::int32_t t);

// A full point at fraction f along straight segments. Heading and pitch always follow from the
// interpolated position and target; only the bank is interpolated as an angle. No trajectory or
// no points gives an all-zero point; f <= 0 and f >= 1 give copies of the end points.
TrajectoryPoint GetPointAlongPath(const Trajectory* trajectory, double f);
TrajectoryPoint GetPointAlongPath(const SceneState& scene, std::int32_t t, double f);

// The same along a smooth curve through the points (speed stays linear).
TrajectoryPoint GetSmoothPointAlongPath(const Trajectory* trajectory, double f);
TrajectoryPoint GetSmoothPointAlongPath(const SceneState& scene, std::int32_t t, double f);

// 1-based index of the first trajectory whose name equals name ignoring case; 0 when none.
std::int32_t FindTrajectory(const SceneState& scene, std::string_view name);

// Heading and pitch from position and target; the bank is kept.
void CalcHeading(TrajectoryPoint& point);
// Target 100 units ahead horizontally from position, heading and pitch.
void CalcTarget(TrajectoryPoint& point);

} // namespace arbolith
