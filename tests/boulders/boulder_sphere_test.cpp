/*
 * Tests MakeBoulderSpheres, which turns six uniform draws per sphere into angles, kind, radius,
 * strength and distance, together with SphereInLevel and SphereCentre. A scripted draw source
 * fixes every draw, so each expected value can be worked out by hand.
 */
#include "boulders/boulder_sphere.h"

#include <cmath>
#include <deque>
#include <gtest/gtest.h>
#include <random>

namespace arbolith {
namespace {

// Hands out the given draws in order and counts how many were taken.
struct ScriptedDraws {
    // Draws leave from the front, in the order the generator requests them.
    std::deque<double> values;
    int taken = 0;
    UniformSource Source() {
        return [this] {
            ++taken;
            const double v = values.front();
            values.pop_front();
            return v;
        };
    }
};

// Only the five sliders are set; every other parameter keeps its default.
BoulderParams Sliders(int ratio, int lumpSize, int lumpStrength, int dimpleSize,
                      int dimpleStrength) {
    BoulderParams params;
    params.DimpleLumpRatio = ratio;
    params.LumpSize = lumpSize;
    params.LumpStrength = lumpStrength;
    params.DimpleSize = dimpleSize;
    params.DimpleStrength = dimpleStrength;
    return params;
}

TEST(BoulderSphere, SixDrawsGiveAnglesKindRadiusStrengthAndDistance) {
    // r3 = 0.1 is below 4/20: a lump. r3 = 0.9: a dimple.
    ScriptedDraws draws{{0.5, 0.25, 0.1, 0.5, 0.5, 0.5, 1.0 / 3, 0.75, 0.9, 0.5, 0.5, 0.5}};
    // Ratio 4 of 20, both size sliders 10, lump strength 10 and dimple strength 20.
    const auto spheres = MakeBoulderSpheres(Sliders(4, 10, 10, 10, 20), 2, draws.Source());
    ASSERT_EQ(spheres.size(), 2u);
    EXPECT_EQ(draws.taken, 12);

    const BoulderSphere& lump = spheres[0];
    // Theta is π times the first draw, phi 2π times the second.
    EXPECT_FLOAT_EQ(lump.Theta, static_cast<float>(3.14159265358979 / 2));
    EXPECT_FLOAT_EQ(lump.Phi, static_cast<float>(6.28318530717958 / 4));
    EXPECT_FLOAT_EQ(lump.Radius, 0.25f);    // 0.1 + 0.3 * 0.5
    EXPECT_FLOAT_EQ(lump.Strength, 0.2f);   // 0.05 + 0.3 * 0.5
    EXPECT_FLOAT_EQ(lump.Distance, 0.575f); // 0.6 - 0.25 * 0.5 / 5

    const BoulderSphere& dimple = spheres[1];
    EXPECT_FLOAT_EQ(dimple.Theta, static_cast<float>(3.14159265358979 / 3));
    EXPECT_FLOAT_EQ(dimple.Radius, 0.2f); // 0.1 + 0.2 * 0.5
    // Strength slider 20 pushes the draw up: 0.5 ^ (2 ^ (-10/3)) = 0.9335...
    EXPECT_FLOAT_EQ(dimple.Strength, -0.423f); // -0.05 - 0.4 * 0.9335, three decimals
    EXPECT_FLOAT_EQ(dimple.Distance, 0.6f);    // 0.5 + 0.2 * 0.5
}

TEST(BoulderSphere, SizeSliderPushesTheSpreadDownOrUp) {
    struct Case {
        int slider;
        float radius;
    };
    // The kind draw 0 makes a lump with radius 0.1 + 0.3 x, x being the size draw 0.5 pushed by
    // the slider: slider 0 gives 0.5 ^ (2 ^ (10/3)) ≈ 0.0009, radius 0.1; slider 20 gives 0.9335,
    // radius 0.38 at three decimals.
    for (const Case c : {Case{0, 0.1f}, Case{10, 0.25f}, Case{20, 0.38f}}) {
        ScriptedDraws draws{{0, 0, 0, 0.5, 0.5, 0.5}};
        const auto spheres =
            MakeBoulderSpheres(Sliders(20, c.slider, 10, 10, 10), 1, draws.Source());
        EXPECT_FLOAT_EQ(spheres[0].Radius, c.radius) << "slider " << c.slider;
    }
}

TEST(BoulderSphere, RatioZeroGivesOnlyDimplesAndTwentyOnlyLumps) {
    for (const int ratio : {0, 20}) {
        // Fixed seed, so the 600 draws, six for each of 100 spheres, repeat across runs.
        std::mt19937 engine(7);
        std::uniform_real_distribution<double> uniform(0.0, 1.0);
        ScriptedDraws draws;
        for (int i = 0; i < 600; ++i) draws.values.push_back(uniform(engine));
        draws.values[2] = 0.0; // the lowest possible draw still makes a dimple at ratio 0
        const auto spheres =
            MakeBoulderSpheres(Sliders(ratio, 10, 10, 10, 10), 100, draws.Source());
        ASSERT_EQ(spheres.size(), 100u);
        for (const BoulderSphere& s : spheres) {
            if (ratio == 0)
                EXPECT_LT(s.Strength, 0);
            else
                EXPECT_GT(s.Strength, 0);
        }
    }
}

// Zero or negative counts return no spheres without taking a single draw.
TEST(BoulderSphere, NoCountDrawsNothing) {
    ScriptedDraws draws;
    EXPECT_TRUE(MakeBoulderSpheres(BoulderParams{}, 0, draws.Source()).empty());
    EXPECT_TRUE(MakeBoulderSpheres(BoulderParams{}, -3, draws.Source()).empty());
    EXPECT_EQ(draws.taken, 0);
}

// The weights in the comments are 10 × √(radius × |strength|); level 1 keeps every sphere, each
// higher cut lies between the listed weights, and a sphere kept at one level is kept at all lower
// ones.
TEST(BoulderSphere, LevelsKeepOnlyLargerAndStrongerSpheres) {
    struct Case {
        float radius, strength;
        bool inLevel[kBoulderLevels];
    };
    const Case cases[] = {
        {0.1f, -0.05f, {true, false, false, false, false}}, // 10 * sqrt(.005) = 0.71
        {0.1f, 0.11f, {true, true, false, false, false}},   // 1.05
        {0.3f, -0.25f, {true, true, true, false, false}},   // 2.74
        {0.4f, 0.35f, {true, true, true, true, false}},     // 3.74
    };
    for (const Case& c : cases) {
        BoulderSphere sphere;
        sphere.Radius = c.radius;
        sphere.Strength = c.strength;
        for (int level = 1; level <= kBoulderLevels; ++level) {
            EXPECT_EQ(SphereInLevel(sphere, level), c.inLevel[level - 1])
                << "s " << c.radius << " k " << c.strength << " level " << level;
        }
    }
}

// x is distance × cos θ; y and z split distance × sin θ by sin φ and cos φ; each coordinate is
// rounded to three decimals.
TEST(BoulderSphere, CentreFromAnglesAndDistance) {
    BoulderSphere sphere;
    sphere.Distance = 0.5f;
    sphere.Theta = static_cast<float>(3.14159265358979 / 3); // 60 degrees from the x axis
    sphere.Phi = static_cast<float>(3.14159265358979 / 6);
    const BoulderPoint p = SphereCentre(sphere);
    EXPECT_FLOAT_EQ(p.X, 0.25f);  // 0.5 * cos 60
    EXPECT_FLOAT_EQ(p.Y, 0.217f); // 0.5 * sin 60 * sin 30 = 0.2165 -> three decimals
    EXPECT_FLOAT_EQ(p.Z, 0.375f); // 0.5 * sin 60 * cos 30
}

} // namespace
} // namespace arbolith
