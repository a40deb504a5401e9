/*
 * Converts locked vectors between float and double coordinates, keeping the three lock flags;
 * going to float can lose precision.
 */
#include "core/records.h"

namespace arbolith {

LockedVectorD ToDoubleVector(const LockedVector& v) {
    return {v.X, v.Y, v.Z, v.Xlock, v.Ylock, v.Zlock};
}

LockedVector ToSingleVector(const LockedVectorD& v) {
    return {static_cast<float>(v.X),
            static_cast<float>(v.Y),
            static_cast<float>(v.Z),
            v.Xlock,
            v.Ylock,
            v.Zlock};
}

} // namespace arbolith
