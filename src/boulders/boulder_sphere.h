#pragma once
// The random spheres of a boulder blob: lumps (positive strength) and dimples (negative).

#include "boulders/boulder_params.h"

#include <functional>
#include <vector>

namespace arbolith {

struct BoulderSphere {
    float Theta = 0;    // polar angle
    float Phi = 0;      // azimuth
    float Distance = 0; // from the centre of the unit sphere
    float Radius = 0;   // s, rounded to three decimals
    float Strength = 0; // k, rounded to three decimals; negative for a dimple
};

// Levels of detail written for every boulder: 1 is the finest, 5 a plain sphere.
constexpr int kBoulderLevels = 5;

// A source of uniform values in [0, 1).
using UniformSource = std::function<double()>;

// Draws count spheres, six values each in a fixed order (angles, lump or dimple, radius,
// strength, distance), so the same sequence always gives the same rock.
std::vector<BoulderSphere> MakeBoulderSpheres(const BoulderParams& params, int count,
                                              const UniformSource& uniform);

// Level 1 keeps every sphere; levels 2 to 4 keep only those whose size and strength together
// are large enough to still show at the smaller on-screen sizes; level 5 keeps none.
bool SphereInLevel(const BoulderSphere& sphere, int level);

struct BoulderPoint {
    float X = 0, Y = 0, Z = 0;
};

// The sphere's centre in the include file's coordinates, each rounded to three decimals.
BoulderPoint SphereCentre(const BoulderSphere& sphere);

} // namespace arbolith
