/*
 * Draws the random lump and dimple spheres of a boulder and derives their geometry.
 * MakeBoulderSpheres pulls values from the given uniform source and rounds each radius and
 * strength. SphereInLevel then filters the spheres for each level of detail. SphereCentre converts
 * a sphere's distance and angles into rounded X, Y, Z coordinates for the include file.
 */
#include "boulders/boulder_sphere.h"

#include <cassert>
#include <cmath>

namespace arbolith {
namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = 6.28318530717958;

// Slider value to exponent: 10 spreads uniformly, 20 pushes values up, 0 pushes them down.
double SliderExponent(int value) { return std::pow(2.0, (10.0 - value) / 3.0); }

// Rounds to three decimals, halves to even like the rest of the program's rounding.
float RoundToThousandths(double value) {
    // The result is a float, so the three decimals are only as exact as a single can hold.
    return static_cast<float>(std::nearbyint(value * 1000.0) / 1000.0);
}

} // namespace

std::vector<BoulderSphere> MakeBoulderSpheres(const BoulderParams& params, int count,
                                              const UniformSource& uniform) {
    std::vector<BoulderSphere> spheres;
    // A count of zero or below returns an empty list and takes no values from the source.
    if (count <= 0) return spheres;
    spheres.reserve(static_cast<std::size_t>(count));
    // A ratio of 4 gives a 0.2 chance of a lump. At 20 the chance is 1.0, which always beats a
    // value below 1, so every sphere is a lump. At 0 the chance never beats a value, so every
    // sphere is a dimple.
    const double lumpChance = params.DimpleLumpRatio / 20.0;
    for (int i = 0; i < count; ++i) {
        BoulderSphere sphere;
        sphere.Theta = static_cast<float>(kPi * uniform());
        sphere.Phi = static_cast<float>(kTwoPi * uniform());
        const bool lump = lumpChance > uniform();
        // All three values are drawn before the branch, so each sphere uses the same number of
        // draws whichever kind it becomes.
        const double r4 = uniform();
        const double r5 = uniform();
        const double r6 = uniform();
        float s = 0;
        float k = 0;
        if (lump) {
            // A lump gets a radius of 0.1..0.4 and a strength of 0.05..0.35. Slider 10 gives
            // exponent 1, a plain uniform value. Slider 20 gives about 0.1, which pushes r4^e
            // toward 1. Its distance is 0.6 minus up to s/5: s = 0.25 and r6 = 0.4 give 0.58.
            s = static_cast<float>(0.1 + 0.3 * std::pow(r4, SliderExponent(params.LumpSize)));
            k = static_cast<float>(0.05 + 0.3 * std::pow(r5, SliderExponent(params.LumpStrength)));
            sphere.Distance = static_cast<float>(0.6 - s * r6 / 5.0);
        } else {
            // A dimple gets a radius of 0.1..0.3 and a strength of -0.05..-0.45. Its distance is
            // 0.5 plus up to s, so it sits on or beyond the surface of the unit sphere.
            s = static_cast<float>(0.1 + 0.2 * std::pow(r4, SliderExponent(params.DimpleSize)));
            k = static_cast<float>(-0.05 -
                                   0.4 * std::pow(r5, SliderExponent(params.DimpleStrength)));
            sphere.Distance = static_cast<float>(0.5 + s * r6);
        }
        sphere.Radius = RoundToThousandths(s);
        sphere.Strength = RoundToThousandths(k);
        spheres.push_back(sphere);
    }
    return spheres;
}

bool SphereInLevel(const BoulderSphere& sphere, int level) {
    // The assert is checked only in builds without NDEBUG.
    assert(level >= 1 && level <= kBoulderLevels);
    if (level == 1) return true;
    if (level == kBoulderLevels) return false;
    // For example, radius 0.2 and strength 0.2 give a weight of 10 * sqrt(0.04) = 2. That passes
    // level 2 (2 > 1) but fails level 3 (2 > 2 is false).
    const double weight =
        10.0 * std::sqrt(std::fabs(static_cast<double>(sphere.Radius) * sphere.Strength));
    return weight > level - 1;
}

BoulderPoint SphereCentre(const BoulderSphere& sphere) {
    const double d = sphere.Distance;
    const double theta = sphere.Theta;
    const double phi = sphere.Phi;
    // X lies along the polar axis, and Y and Z follow the azimuth. Each coordinate is rounded on
    // its own.
    return {RoundToThousandths(d * std::cos(theta)),
            RoundToThousandths(d * std::sin(theta) * std::sin(phi)),
            RoundToThousandths(d * std::sin(theta) * std::cos(phi))};
}

} // namespace arbolith
