#pragma once
// Turning a heading and pitch into a target point and back. Heading 0 looks along +Y and 90
// along +X; pitch is positive upward; all angles in degrees.

#include "core/records.h"

namespace arbolith {

struct ViewAngles {
    double Heading = 0; // [0, 360)
    double Pitch = 0;   // [-90, 90]
    double Bank = 0;    // carried through unchanged
};

ViewAngles AnglesFromTarget(const LockedVectorD& position, const LockedVectorD& target,
                            double bank);

// The point 100 units ahead horizontally (locks of the result are clear).
LockedVectorD TargetFromAngles(const LockedVectorD& position, double heading, double pitch);

// Rotates (x, y) in place by angle degrees (clockwise seen from above, like the heading).
void RotateXY(float& x, float& y, float angle);
void RotateXY(double& x, double& y, double angle);

} // namespace arbolith
