/*
 * Checks that SeparationGrid answers every separation query exactly as PlainSeparation, the
 * reference loop over earlier copies. The first test feeds both the same rule, the same copies in
 * the same order and the same candidates, then compares each Rejects answer. The second runs
 * PlaceObjects twice on identical scenes, once with each test, and compares failures and placed
 * instances. Fixed mt19937 seeds make every trial and its reported number reproducible.
 */
#include "placement/place_objects.h"
#include "placement/shapes.h"
#include "placement_scene.h"
#include "plain_separation.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace arbolith {
namespace {

using testing::OakSet;
using testing::PlacementScene;
using testing::PlainSeparation;
using testing::ScriptedUi;

// Random rules, copies and candidates, many of them exactly at the separation distances
// (whole-number coordinates and distances), some outside the terrain.
TEST(SeparationGrid, AnswersExactlyAsThePlainLoop) {
    std::mt19937 random(2024);
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const auto whole = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    SceneState scene;
    for (int trial = 0; trial < 300; ++trial) {
        // Even trials draw whole-number points, so many distances land exactly on the rule's
        // distances, where a strict or non-strict comparison would make the grid and the loop
        // differ; odd trials draw arbitrary reals.
        const bool lattice = trial % 2 == 0;
        SeparationRule rule;
        // trial % 5 chooses the rule: 0 sets one distance and leaves the other 0, 1 the reverse, 2
        // sets both, 3 a distance of a few hundredths, and the rest a small distance paired with
        // one up to 400, wider than the spread of the points.
        switch (trial % 5) {
        case 0:
            rule = {static_cast<float>(whole(1, 10)), 0};
            break;
        case 1:
            rule = {0, static_cast<float>(whole(1, 40))};
            break;
        case 2:
            rule = {static_cast<float>(whole(1, 5)), static_cast<float>(whole(3, 80))};
            break;
        case 3:
            rule = {static_cast<float>(uniform(0.001, 0.05)), 0};
            break; // tiny cells
        default:
            rule = {static_cast<float>(uniform(0.5, 3)), static_cast<float>(uniform(100, 400))};
        }
        // Zero copies is a valid group: with none added the plain loop rejects a candidate only
        // when Max > 0 and it is not a first copy.
        const int copies = whole(0, 200);
        SeparationGrid grid;
        PlainSeparation plain;
        grid.StartGroup(rule, scene, copies);
        // The plain loop ignores the scene and the copy count; only the rule is kept.
        plain.StartGroup(rule, scene, copies);
        const auto point = [&](double& x, double& y, double& z) {
            if (lattice) {
                x = whole(-20, 276);
                y = whole(-20, 276);
                z = whole(-3, 3);
            } else {
                x = uniform(-50, 300);
                y = uniform(-50, 300);
                z = uniform(-10, 10);
            }
        };
        for (int i = 0; i < copies; ++i) {
            double x, y, z;
            point(x, y, z);
            grid.Add(x, y, z);
            plain.Add(x, y, z);
        }
        for (int c = 0; c < 200; ++c) {
            double x, y, z;
            point(x, y, z);
            // Every seventh candidate counts as the group's first copy, which starts the plain
            // loop with near already true, so a Max rule alone cannot reject it.
            const bool first = c % 7 == 0;
            ASSERT_EQ(grid.Rejects(x, y, z, first), plain.Rejects(x, y, z, first))
                << "trial " << trial << " at " << x << "," << y << "," << z;
        }
    }
}

// Whole placements with the grid and with the plain loop agree copy for copy.
TEST(SeparationGrid, PlacementsEqualThoseOfThePlainLoop) {
    std::mt19937 random(77);
    const auto uniform = [&](double low, double high) {
        return static_cast<float>(std::uniform_real_distribution<double>(low, high)(random));
    };
    // Shapes are picked by trial + s, so each scene mixes three different shapes.
    const ObjectShape shapes[] = {ObjectShape::Box2, ObjectShape::Ellipsoid,
                                  ObjectShape::FlightPath, ObjectShape::Line, ObjectShape::Ellipse};
    for (int trial = 0; trial < 40; ++trial) {
        const float wave = uniform(0.02f, 0.2f);
        SceneState scene = PlacementScene(
            [wave](int x, int y) { return 20 * std::sin(x * wave) * std::cos(y * wave); });
        // From -25 the water can lie below all of the terrain; up to 5 it covers part of it.
        scene.Waterlevel = uniform(-25, 5);
        for (int s = 0; s < 3; ++s) {
            SceneObject set = OakSet(shapes[(trial + s) % 5]);
            set.Seed = uniform(1, 1000);
            set.Density = std::floor(uniform(20, 250));
            // Every fourth set, counted by trial + s, is uniform.
            set.Uniform = (trial + s) % 4 == 0 ? kTrue : kFalse;
            set.Coord1 = {uniform(0, 128),
                          uniform(0, 128),
                          uniform(0, 10),
                          0,
                          0,
                          trial % 3 == 0 ? kFalse : kTrue};
            set.Coord2 = {uniform(100, 256), uniform(100, 256), uniform(0, 30), 0, 0, 0};
            set.XYvariance = uniform(0, 6);
            // trial % 5 walks through the water-effect codes 0 to 4.
            set.EffectOfWater = KindOfCode<WaterEffect>(static_cast<std::int16_t>(trial % 5));
            // trial % 4 == 1 drops the minimum and trial % 4 == 2 drops the maximum; other trials
            // keep both.
            set.SeparationMin = trial % 4 == 1 ? 0 : uniform(0.5, 12);
            set.SeparationMax = trial % 4 == 2 ? 0 : uniform(2, 90);
            scene.Objects.push_back(set);
        }
        // The copy is taken before any placement, so both runs start from the same scene, random
        // state included, and any difference comes only from the separation test.
        SceneState reference = scene;
        ScriptedUi ui;
        SeparationGrid grid;
        const PlacementResult fast = PlaceObjects(scene, ui, nullptr, grid);
        PlainSeparation plain;
        const PlacementResult slow = PlaceObjects(reference, ui, nullptr, plain);
        ASSERT_EQ(fast.Failures, slow.Failures) << "trial " << trial;
        ASSERT_EQ(scene.PlacedInstances, reference.PlacedInstances) << "trial " << trial;
    }
}

} // namespace
} // namespace arbolith
