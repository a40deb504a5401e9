/*
 * At sets a position with zoom 1.5 and speed 1, leaving every other field at its default, and
 * Aimed adds a target to such a point. MakeTrajectory pairs a name with points. Span pairs a
 * trajectory name with a start and end frame.
 */
#pragma once
// Small builders for trajectories and flight paths in the animation tests.

#include "core/records.h"

#include <initializer_list>
#include <string>

namespace arbolith::testing {

inline TrajectoryPoint At(double x, double y, double z) {
    TrajectoryPoint p;
    p.PosX = x;
    p.PosY = y;
    p.PosZ = z;
    p.Zoom = 1.5;
    p.Speed = 1;
    return p;
}

inline TrajectoryPoint Aimed(double x, double y, double z, double tx, double ty, double tz) {
    TrajectoryPoint p = At(x, y, z);
    p.TarX = tx;
    p.TarY = ty;
    p.TarZ = tz;
    return p;
}

inline Trajectory MakeTrajectory(const std::string& name,
                                 std::initializer_list<TrajectoryPoint> points) {
    Trajectory t;
    t.Name = name;
    t.Points = points;
    return t;
}

inline FlightPathTrajectory Span(const std::string& name, int start, int end) {
    FlightPathTrajectory span;
    span.Name = name;
    span.StartPoint = start;
    span.EndPoint = end;
    return span;
}

} // namespace arbolith::testing
