#pragma once

namespace arbolith {

constexpr double kPi = 3.14159265358979;

// Angle of the direction (x, y) from the +y axis towards +x, in radians; with wrapPositive a
// negative angle is returned as its positive equivalent.
double GetAngle(double x, double y, bool wrapPositive);

} // namespace arbolith
