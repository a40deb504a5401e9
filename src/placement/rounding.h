#pragma once
// Copy counts round to the nearest whole number, halves to even.

#include <cmath>
#include <cstdint>
#include <limits>

namespace arbolith {

inline double RoundHalfEven(double v) {
    const double lower = std::floor(v);
    const double diff = v - lower;
    if (diff > 0.5) return lower + 1;
    if (diff < 0.5) return lower;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

// A rounded count that fits 32 bits; NaN counts as 0. A count beyond memory still fails, but
// as an allocation error rather than an undefined conversion.
inline std::int64_t RoundedCount(double v) {
    if (!(v == v)) return 0;
    const double r = RoundHalfEven(v);
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    if (r > kMax) return static_cast<std::int64_t>(kMax);
    if (r < -kMax) return -static_cast<std::int64_t>(kMax);
    return static_cast<std::int64_t>(r);
}

} // namespace arbolith
