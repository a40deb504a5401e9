/*
 * Computes the angle of (x, y) from the arctangent of |x| / |y| in the first quadrant, then
 * mirrors it by the signs of y and x.
 */
#include "core/angles.h"

#include <cmath>

namespace arbolith {

double GetAngle(double x, double y, bool wrapPositive) {
    double a = 1.570796326794895;
    if (y != 0) {
        a = std::atan(std::fabs(x) / std::fabs(y));
        if (!std::isfinite(a)) return 0; // overflow of |x| / |y| gives 0
    }
    if (y < 0) a = kPi - a;
    if (x < 0) a = -a;
    if (x == 0 && y < 0) a = kPi;
    if (wrapPositive && a < 0) a += 6.28318530717958;
    return a;
}

} // namespace arbolith
