/*
 * Tests PlaceObjects across its shapes, its distribution and water rules, seeding, cancelling and
 * the copy limit. Most tests build a scene with PlacementScene and a height function, add OakSet
 * sets with changed fields, and run them through Place. Place clears PlacementCurrent, places, and
 * passes the result to ReportPlacement, so both the placed instances and the messages a user would
 * see can be checked. Other tests call PlaceObjects directly with a scripted UI to trigger a
 * cancel or to pass a copy limit. The last test checks how that limit is read from the settings
 * store.
 */
#include "core/settings_store.h"
#include "peak_memory.h"
#include "placement/find_flight_path.h"
#include "placement/place_objects.h"
#include "placement/placement_report.h"
#include "placement/shapes.h"
#include "placement_scene.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace arbolith {
namespace {

using testing::OakSet;
using testing::PlacementScene;
using testing::ScriptedUi;

// The end of the report shown after the count of copies that found no place; tests put the count
// in front, as in "5" + kFailureTail.
const std::string kFailureTail =
    " objects were not able to be included in the scene.\rThis is due to the Objects' Height, "
    "Slope or Water distribution parameters not being compatible with the surrounding "
    "terrain).";

// Everything one run produced: the result, a copy of the placed instances and the messages shown.
struct Outcome {
    PlacementResult result;
    std::vector<PlacedInstance> placed;
    std::vector<std::string> messages;
};

// Clearing PlacementCurrent first makes PlaceObjects run even on a scene that was already placed,
// which the rerun in the seed test relies on.
Outcome Place(SceneState& scene) {
    ScriptedUi ui;
    scene.PlacementCurrent = false;
    const PlacementResult result = PlaceObjects(scene, ui);
    ReportPlacement(ui, result); // what the front ends say
    return {result, scene.PlacedInstances, ui.Messages()};
}

// A scene whose ground has the same height at every terrain point.
SceneState FlatScene(float height) {
    return PlacementScene([height](int, int) { return height; });
}

// Uniform sets lay out copies without randomness. The line puts 5 copies from x 0 to x 100 in
// steps of 100 / 4 = 25, ends included. The ellipse treats Coord2 as the full width and height,
// giving half-axes of 50 and 25 around (128, 128), and starts at the top. Box1 locked uses a 10 by
// 10 grid with step 10, where 1-based copy l has y = 10 × (l mod 10) and x = 10 × floor(l / 10);
// copy 55, for example, lands at (50, 50).
TEST(PlaceObjects, UniformShapesLieWhereTheirGeometrySays) {
    struct Case {
        const char* name;
        ObjectShape shape;
        float density;
        LockedVector c1, c2;
        std::vector<std::pair<int, Position3>> expected; // 1-based copy, position (x, y)
        double tolerance;
    } cases[] = {
        {"line",
         ObjectShape::Line,
         5,
         {0, 0, 0, 0, 0, kTrue},
         {100, 0, 0, 0, 0, 0},
         {{1, {0, 0, 0}}, {2, {25, 0, 0}}, {3, {50, 0, 0}}, {4, {75, 0, 0}}, {5, {100, 0, 0}}},
         1e-9},
        {"ellipse",
         ObjectShape::Ellipse,
         4,
         {128, 128, 0, 0, 0, kTrue},
         {100, 50, 0, 0, 0, 0},
         {{1, {128, 153, 0}}, {2, {178, 128, 0}}, {3, {128, 103, 0}}, {4, {78, 128, 0}}},
         1e-3},
        {"box 1 locked",
         ObjectShape::Box1,
         100,
         {0, 0, 0, 0, 0, kTrue},
         {100, 100, 0, 0, 0, 0},
         {{1, {0, 10, 0}}, {10, {10, 0, 0}}, {55, {50, 50, 0}}, {100, {100, 0, 0}}},
         1e-5}, // grid fractions are single precision
    };
    for (const Case& c : cases) {
        SceneState scene = FlatScene(10);
        SceneObject set = OakSet(c.shape);
        set.Uniform = kTrue;
        set.Density = c.density;
        set.Coord1 = c.c1;
        set.Coord2 = c.c2;
        set.ZOffset = 2;
        scene.Objects.push_back(set);
        const Outcome out = Place(scene);
        ASSERT_EQ(out.placed.size(), static_cast<std::size_t>(c.density)) << c.name;
        for (const auto& [copy, p] : c.expected) {
            const LockedVectorD& pos = out.placed[static_cast<std::size_t>(copy - 1)].Position;
            EXPECT_NEAR(pos.X, p.X, c.tolerance) << c.name << " copy " << copy;
            EXPECT_NEAR(pos.Y, p.Y, c.tolerance) << c.name << " copy " << copy;
            // Every case locks its height to the ground, so z is the ground height 10 plus ZOffset
            // 2.
            EXPECT_EQ(pos.Z, 12) << c.name << " copy " << copy; // on the ground plus the offset
        }
    }
}

// With the height unlocked, Box1 spreads copies over z as well, using 27 copies in a 30-wide cube.
TEST(PlaceObjects, Box1UnlockedFillsAThreeDimensionalGrid) {
    SceneState scene = FlatScene(0);
    SceneObject set = OakSet(ObjectShape::Box1);
    set.Uniform = kTrue;
    set.Density = 27;
    set.Coord1 = {0, 0, 0, 0, 0, kFalse};
    set.Coord2 = {30, 30, 30, 0, 0, 0};
    scene.Objects.push_back(set);
    const Outcome out = Place(scene);
    ASSERT_EQ(out.placed.size(), 27u);
    // g = 27^0.333333 is a hair under 3; the fastest axis is y, then x, then z.
    const double g = static_cast<float>(std::pow(27.0, 0.333333));
    const LockedVectorD& second = out.placed[1].Position; // l = 2
    EXPECT_NEAR(second.X, 0, 1e-9);
    EXPECT_NEAR(second.Y, 30 * 2 / g, 1e-4);
    EXPECT_NEAR(second.Z, 0, 1e-9);
    // Because g is just under 3, the step 30 / g is just over 10, and copy 27 starts a layer at z
    // index 3, just over 90.
    const LockedVectorD& last = out.placed[26].Position; // l = 27: m = 0, one layer up
    EXPECT_NEAR(last.X, 0, 1e-9);
    EXPECT_NEAR(last.Z, 30 * 3 / g, 1e-4);
}

// A Point set makes exactly one copy at Coord1, despite Density 50 and XYvariance 10. It gets no
// rotation even though X rotation is unlocked, and only the water rule and the terrain bounds can
// refuse it.
TEST(PlaceObjects, PointSetsGiveOneUnjitteredCopySubjectOnlyToWaterAndBounds) {
    struct Case {
        const char* name;
        LockedVector c1;
        WaterEffect water;
        float waterLevel;
        bool placed;
    } cases[] = {
        {"inside", {40, 50, 0, 0, 0, kTrue}, WaterEffect::Ignore, 0, true},
        {"outside the terrain", {-1, 50, 0, 0, 0, kTrue}, WaterEffect::Ignore, 0, false},
        {"avoid water, drowned", {40, 50, 0, 0, 0, kTrue}, WaterEffect::AvoidWater, 20, false},
        {"avoid water, dry", {40, 50, 0, 0, 0, kTrue}, WaterEffect::AvoidWater, 5, true},
    };
    for (const Case& c : cases) {
        SceneState scene = FlatScene(10);
        scene.Waterlevel = c.waterLevel;
        SceneObject set = OakSet(ObjectShape::Point);
        set.Density = 50;
        set.XYvariance = 10;
        set.Rotation.Xlock = kFalse;
        set.Coord1 = c.c1;
        set.EffectOfWater = c.water;
        // Altitude curve that accepts nothing: Point sets skip the distribution test.
        set.HeightA = 100;
        set.HeightB = 200;
        set.HeightC = 300;
        set.HeightD = 400;
        scene.Objects.push_back(set);
        const Outcome out = Place(scene);
        if (c.placed) {
            ASSERT_EQ(out.placed.size(), 1u) << c.name;
            const PlacedInstance& p = out.placed[0];
            EXPECT_EQ(p.Position.X, c.c1.X) << c.name;
            EXPECT_EQ(p.Position.Y, c.c1.Y) << c.name;
            EXPECT_EQ(p.Position.Z, 10) << c.name;
            EXPECT_EQ(p.Rotation.X, 0) << c.name;
            EXPECT_EQ(out.result.Failures, 0) << c.name;
        } else {
            EXPECT_TRUE(out.placed.empty()) << c.name;
            EXPECT_EQ(out.result.Failures, 1) << c.name;
            // A refused point counts as one failure, and the report prefixes the tail with "1".
            EXPECT_EQ(out.messages, std::vector<std::string>{"1" + kFailureTail}) << c.name;
        }
    }
}

// The line runs from x -10 to 100, so only its first copy is off the terrain. With SeparationMax 0
// only that copy fails. With 1000 the whole group of five is given up.
TEST(PlaceObjects, SeparationMaxGivesUpAGroupWhoseFirstCopyFailed) {
    for (const float separationMax : {0.0f, 1000.0f}) {
        SceneState scene = FlatScene(0);
        SceneObject set = OakSet(ObjectShape::Line);
        set.Uniform = kTrue;
        set.Density = 5;
        set.Coord1 = {-10, 50, 0, 0, 0, kTrue}; // the first copy lies off the terrain
        set.Coord2 = {100, 50, 0, 0, 0, 0};
        set.SeparationMax = separationMax;
        scene.Objects.push_back(set);
        const Outcome out = Place(scene);
        if (separationMax == 0) {
            EXPECT_EQ(out.placed.size(), 4u);
            EXPECT_EQ(out.result.Failures, 1);
        } else {
            EXPECT_TRUE(out.placed.empty());
            EXPECT_EQ(out.result.Failures, 5);
            EXPECT_EQ(out.messages, std::vector<std::string>{"5" + kFailureTail});
        }
    }
}

// More than 200 of 300 random copies must survive, and every pair must be at least 8 apart as
// SeparationDistance measures it. The check is quadratic but small.
TEST(PlaceObjects, SeparationMinKeepsCopiesApart) {
    SceneState scene = FlatScene(0);
    SceneObject set = OakSet(ObjectShape::Box2);
    set.Uniform = kFalse;
    set.Density = 300;
    set.Coord1 = {0, 0, 0, 0, 0, kTrue};
    set.Coord2 = {256, 256, 0, 0, 0, 0};
    set.SeparationMin = 8;
    scene.Objects.push_back(set);
    const Outcome out = Place(scene);
    ASSERT_GT(out.placed.size(), 200u);
    for (std::size_t a = 0; a < out.placed.size(); ++a)
        for (std::size_t b = a + 1; b < out.placed.size(); ++b) {
            const LockedVectorD& p = out.placed[a].Position;
            const LockedVectorD& q = out.placed[b].Position;
            ASSERT_GE(SeparationDistance(p.X, p.Y, p.Z, q.X, q.Y, q.Z), 8.0f);
        }
}

// An unlocked X rotation r spreads copies over -r to r, with 0 meaning the full -180 to 180; a
// locked one gives exactly r. Over 2000 copies the extremes must come within two percent of the
// span of each bound.
TEST(PlaceObjects, RotationAndScaleSpreads) {
    struct Case {
        float rotation;
        Flag lock;
        double low, high;
    } cases[] = {
        {0, kFalse, -180, 180},
        {30, kFalse, -30, 30},
        {30, kTrue, 30, 30},
    };
    for (const Case& c : cases) {
        SceneState scene = FlatScene(0);
        SceneObject set = OakSet(ObjectShape::Box2);
        set.Uniform = kFalse;
        set.Density = 2000;
        set.Coord1 = {0, 0, 0, 0, 0, kTrue};
        set.Coord2 = {256, 256, 0, 0, 0, 0};
        set.Rotation = {c.rotation, 0, 0, c.lock, kTrue, kTrue};
        // Scale X and Z are unlocked and Y is locked. ScalingAmount 10 gives one factor between
        // 0.9 and 1.1 per copy, applied to both free axes.
        set.Scale = {2, 3, 4, kFalse, kTrue, kFalse};
        set.ScalingAmount = 10;
        scene.Objects.push_back(set);
        const Outcome out = Place(scene);
        ASSERT_EQ(out.placed.size(), 2000u);
        double low = 1e9, high = -1e9;
        for (const PlacedInstance& p : out.placed) {
            low = std::min(low, p.Rotation.X);
            high = std::max(high, p.Rotation.X);
            EXPECT_EQ(p.Rotation.Xlock, c.lock);
            // One factor for all free axes, within 10 percent; the locked Y axis is exempt.
            const double factor = p.Scale.X / 2;
            ASSERT_GE(factor, 0.9 - 1e-4);
            ASSERT_LE(factor, 1.1 + 1e-4);
            ASSERT_NEAR(p.Scale.Z, 4 * factor, 1e-9);
            ASSERT_EQ(p.Scale.Y, 3);
        }
        EXPECT_GE(low, c.low);
        // A chain value may exceed 1 by about a ten-thousandth.
        EXPECT_LE(high, c.high + std::abs(c.high) * 3e-4);
        const double span = c.high - c.low;
        EXPECT_LE(low, c.low + span * 0.02) << c.rotation;
        EXPECT_GE(high, c.high - span * 0.02) << c.rotation;
    }
}

// Locked copies get the ground or water height plus ZOffset 3. Unlocked copies keep the Coord1
// height of 50 without the offset, as the expected z of 50 rather than 53 shows.
TEST(PlaceObjects, WaterRules) {
    // Terrain at 10, water at 20: every point lies under water.
    struct Case {
        WaterEffect rule;
        Flag locked;
        bool placed;
        double z; // for placed copies
    } cases[] = {
        {WaterEffect::Ignore, kTrue, true, 10 + 3},    // on the ground
        {WaterEffect::AvoidWater, kTrue, false, 0},    // all given up
        {WaterEffect::Float, kTrue, true, 20 + 3},     // on the water
        {WaterEffect::Sink, kTrue, true, 10 + 3},      // on the ground
        {WaterEffect::AvoidLand, kTrue, true, 10 + 3}, // kept, on the ground
        {WaterEffect::Ignore, kFalse, true, 50},       // unlocked: height as given
        {WaterEffect::Float, kFalse, true, 50},
        {WaterEffect::AvoidLand, kFalse, false, 0}, // unlocked at 50 is above the water: land
    };
    for (const Case& c : cases) {
        SceneState scene = FlatScene(10);
        scene.Waterlevel = 20;
        SceneObject set = OakSet(ObjectShape::Line);
        set.Uniform = kTrue;
        set.Density = 10;
        // The last field of the coordinate is the height lock that each case varies.
        set.Coord1 = {10, 10, 50, 0, 0, c.locked};
        set.Coord2 = {200, 200, 50, 0, 0, 0};
        set.ZOffset = 3;
        set.EffectOfWater = c.rule;
        SCOPED_TRACE(CodeOf(c.rule));
        scene.Objects.push_back(set);
        const Outcome out = Place(scene);
        if (!c.placed) {
            EXPECT_TRUE(out.placed.empty());
            EXPECT_EQ(out.result.Failures, 10);
            EXPECT_EQ(out.messages, std::vector<std::string>{"10" + kFailureTail});
            continue;
        }
        ASSERT_EQ(out.placed.size(), 10u);
        EXPECT_TRUE(out.messages.empty());
        for (const PlacedInstance& p : out.placed) EXPECT_EQ(p.Position.Z, c.z);
    }
}

// Ground height equals x. The first set's altitude curve accepts heights from -10 to 100, so all
// 500 of its copies must land below x 100, with refused spots retried rather than counted as
// failures. The second set accepts only slopes up to 30 degrees, so all 500 of its copies fail on
// the 45-degree ground.
TEST(PlaceObjects, AltitudeAndSlopeCurvesRejectUnsuitableGround) {
    // Ground rises 1 per unit along x: heights 0..256, slope 45 degrees everywhere.
    SceneState scene = PlacementScene([](int x, int) { return static_cast<float>(x); });
    SceneObject low = OakSet(ObjectShape::Box2);
    low.Density = 500;
    low.Coord1 = {0, 0, 0, 0, 0, kTrue};
    low.Coord2 = {255, 255, 0, 0, 0, 0};
    low.HeightA = low.HeightB = -10;
    low.HeightC = low.HeightD = 100; // only the first hundred columns
    SceneObject steepOnly = low;
    steepOnly.HeightA = steepOnly.HeightB = -1000;
    steepOnly.HeightC = steepOnly.HeightD = 1000;
    steepOnly.SlopeA = steepOnly.SlopeB = 0;
    steepOnly.SlopeC = steepOnly.SlopeD = 30; // flatter than the ground: nothing fits
    scene.Objects = {low, steepOnly};
    const Outcome out = Place(scene);
    ASSERT_EQ(out.placed.size(), 500u);
    for (const PlacedInstance& p : out.placed) {
        EXPECT_EQ(p.ObjectIndex, 1);
        EXPECT_LT(p.Position.X, 100);
    }
    EXPECT_EQ(out.result.Failures, 500);
    // With both placed and failed copies, the report puts a total count line before the failure
    // line.
    EXPECT_EQ(out.messages, (std::vector<std::string>{"Total Stationary Objects Count: 500",
                                                      "500" + kFailureTail}));
}

// QualityLevel 0 switches a set off. A type that matches no library entry is skipped. Neither
// counts as a failure, so only the third set's 20 copies appear.
TEST(PlaceObjects, SwitchedOffAndUnmatchedSetsPlaceNothingAndFailNothing) {
    SceneState scene = FlatScene(0);
    SceneObject off = OakSet(ObjectShape::Box2);
    off.Density = 20;
    off.Coord2 = {200, 200, 0, 0, 0, 0};
    off.QualityLevel = 0;
    SceneObject unknown = off;
    unknown.QualityLevel = 1;
    unknown.Type = "TREES - Birch";
    SceneObject on = off;
    on.QualityLevel = 1;
    on.Type = "Trees - OAK";
    scene.Objects = {off, unknown, on};
    const Outcome out = Place(scene);
    ASSERT_EQ(out.placed.size(), 20u);
    // Object and library indices are 1-based: the third set, the first library entry.
    EXPECT_EQ(out.placed[0].ObjectIndex, 3);
    EXPECT_EQ(out.placed[0].LibraryIndex, 1);
    EXPECT_EQ(out.result.Failures, 0);
    EXPECT_TRUE(out.messages.empty());
    EXPECT_TRUE(scene.PlacementCurrent);
}

// Equal seeds must give equal placements and failure counts, and a changed seed different
// placements. The mix of AvoidWater, SeparationMin and an unlocked Z rotation exercises more of
// the random chain.
TEST(PlaceObjects, SameSeedsGiveTheSamePlacements) {
    const auto build = [](float seed) {
        SceneState scene =
            PlacementScene([](int x, int y) { return std::sin(x * 0.1f) * 20 + y * 0.1f; });
        scene.Waterlevel = 5;
        SceneObject box = OakSet(ObjectShape::Box2);
        box.Density = 3000;
        box.Seed = seed;
        box.Coord1 = {0, 0, 0, 0, 0, kTrue};
        box.Coord2 = {256, 256, 0, 0, 0, 0};
        box.EffectOfWater = WaterEffect::AvoidWater;
        box.SeparationMin = 1.5f;
        box.Rotation.Zlock = kFalse;
        SceneObject ellipsoid = OakSet(ObjectShape::Ellipsoid);
        ellipsoid.Density = 500;
        ellipsoid.Seed = seed + 1;
        ellipsoid.Coord1 = {100, 100, 0, 0, 0, kFalse};
        ellipsoid.Coord2 = {80, 60, 40, 0, 0, 0};
        scene.Objects = {box, ellipsoid};
        return scene;
    };
    SceneState first = build(11);
    SceneState second = build(11);
    SceneState other = build(12);
    const Outcome a = Place(first);
    const Outcome b = Place(second);
    const Outcome c = Place(other);
    ASSERT_GT(a.placed.size(), 2000u);
    EXPECT_EQ(a.placed, b.placed);
    EXPECT_EQ(a.result.Failures, b.result.Failures);
    EXPECT_NE(a.placed, c.placed);
    // A rerun of the same scene state reproduces it too.
    const Outcome again = Place(first);
    EXPECT_EQ(a.placed, again.placed);
}

// A cancel during the first set returns Cancelled. It keeps the copies placed so far, shows no
// report and leaves the progress window up. A full run then places both sets, 2 × 5000, and hides
// the window.
TEST(PlaceObjects, RunsOnlyWhenNotCurrentAndStopsOnAbort) {
    SceneState scene = FlatScene(0);
    SceneObject set = OakSet(ObjectShape::Box2);
    set.Density = 5000;
    set.Coord2 = {256, 256, 0, 0, 0, 0};
    scene.Objects = {set, set};

    ScriptedUi aborting;
    aborting.cancelAfterProgressCalls = 30; // during the first set
    EXPECT_EQ(PlaceObjects(scene, aborting).Status, RunStatus::Cancelled);
    EXPECT_FALSE(scene.PlacementCurrent);
    EXPECT_GT(scene.PlacedInstances.size(), 0u);
    EXPECT_LT(scene.PlacedInstances.size(), 5000u);
    EXPECT_TRUE(aborting.Messages().empty());
    EXPECT_NE(aborting.calls.back().kind, "hide"); // the progress window stays for the caller

    ScriptedUi ui;
    EXPECT_EQ(PlaceObjects(scene, ui).Status, RunStatus::Done);
    EXPECT_EQ(scene.PlacedInstances.size(), 10000u);
    EXPECT_EQ(ui.calls.front().text, "Working on object: Oaks");
    EXPECT_EQ(ui.calls.back().kind, "hide");

    ScriptedUi idle;
    // Removing one instance shows that a current placement is not redone: the run reports the
    // stored 9999 copies without any UI call.
    scene.PlacedInstances.pop_back();
    const PlacementResult current = PlaceObjects(scene, idle);
    EXPECT_EQ(current.Status, RunStatus::Done);
    EXPECT_TRUE(current.AlreadyCurrent);
    EXPECT_EQ(current.Placed, 9999);
    EXPECT_EQ(scene.PlacedInstances.size(), 9999u);
    EXPECT_TRUE(idle.calls.empty());
    // Invalidating forces a full placement again, restoring all 10000 copies.
    InvalidatePlacement(scene);
    EXPECT_EQ(PlaceObjects(scene, idle).Status, RunStatus::Done);
    EXPECT_EQ(scene.PlacedInstances.size(), 10000u);
}

// The set's flight path name is matched against scene paths without regard to case, giving a
// 1-based index, or 0 when no path matches. Copies may lie off the terrain, and the altitude curve
// at 5000 is not used.
TEST(PlaceObjects, FlightPathCopiesNameTheirPathAndIgnoreTheTerrainEdge) {
    SceneState scene = FlatScene(0);
    scene.FlightPaths.resize(2);
    scene.FlightPaths[0].Name = "Glide";
    scene.FlightPaths[1].Name = "Swoop";
    SceneObject set = OakSet(ObjectShape::FlightPath);
    set.Uniform = kTrue;
    set.Density = 3;
    set.Coord1 = {0, 0, 0, 0, 0, kFalse};
    set.Coord2 = {400, -20, 30, 0, 0, 0}; // off the terrain: flight paths are not bounded
    set.FlightPath = "swoop";
    set.HeightA = set.HeightB = set.HeightC = set.HeightD = 5000; // not consulted
    scene.Objects.push_back(set);
    const Outcome out = Place(scene);
    ASSERT_EQ(out.placed.size(), 3u);
    for (const PlacedInstance& p : out.placed) {
        EXPECT_EQ(p.FlightPathIndex, 2);
        EXPECT_EQ(p.Position.X, 400);
        EXPECT_EQ(p.Position.Z, 30);
    }
    EXPECT_EQ(FindFlightPath(scene, "GLIDE"), 1);
    EXPECT_EQ(FindFlightPath(scene, "Loop"), 0);
}

// A density of 3e12 with the limit lifted fails the allocation. The result is Failed with an error
// text naming the PlaceObjects module, and PlaceObjects shows no message itself. The test is
// skipped under the address sanitizer.
TEST(PlaceObjects, ACopyCountBeyondMemoryIsReportedNotCrashed) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer aborts on the huge allocation instead of throwing";
#endif
    SceneState scene = FlatScene(0);
    SceneObject set = OakSet(ObjectShape::Box2);
    set.Density = 3e12f; // more copies than any memory holds
    scene.Objects.push_back(set);
    ScriptedUi ui;
    // With the copy limit lifted, as a user may set it.
    const PlacementResult result = PlaceObjects(scene, ui, nullptr, INT64_MAX);
    EXPECT_EQ(result.Status, RunStatus::Failed);
    ASSERT_TRUE(result.Error.has_value());
    EXPECT_NE(result.Error->Text().find("Module: PlaceObjects"), std::string::npos);
    EXPECT_TRUE(ui.Messages().empty()); // the front end says it
    EXPECT_FALSE(scene.PlacementCurrent);
}

// The limit is checked against the total of all sets: the Point set adds one copy, giving 30000001
// or 1001. A total equal to the limit is still placed. Peak memory must grow by less than 200 MB,
// so a refused run never allocates for its copies.
TEST(PlaceObjects, SetsAboveTheCopyLimitAreRefusedBeforeAnyIsPlaced) {
    struct Case {
        float density;
        std::int64_t limit;
        const char* message; // empty: placed
    } cases[] = {
        {30'000'000, kDefaultMostCopies,
         "The object sets would place 30000001 copies (\"Oaks\" alone 30000000); at most "
         "2000000 are placed."},
        {3e12f, kDefaultMostCopies, "would place 2147483648 copies"},
        {1'000, 999, "would place 1001 copies (\"Oaks\" alone 1000); at most 999 are placed"},
        {1'000, 1'001, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.density);
        SceneState scene = FlatScene(0);
        SceneObject set = OakSet(ObjectShape::Box2);
        set.Name = "Oaks";
        set.Density = c.density;
        scene.Objects.push_back(set);
        SceneObject single = OakSet(ObjectShape::Point);
        scene.Objects.push_back(single);
        ScriptedUi ui;
        const long before = testing::PeakMegabytes();
        const PlacementResult result = PlaceObjects(scene, ui, nullptr, c.limit);
        EXPECT_LT(testing::PeakMegabytes() - before, 200);
        // An empty message marks a case expected to place normally.
        if (*c.message == '\0') {
            EXPECT_EQ(result.Status, RunStatus::Done);
            continue;
        }
        EXPECT_EQ(result.Status, RunStatus::Failed);
        EXPECT_TRUE(scene.PlacedInstances.empty());
        EXPECT_FALSE(scene.PlacementCurrent);
        // The refusal reaches the user only through ReportPlacement, as a single message naming
        // the Options setting.
        ReportPlacement(ui, result);
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_NE(ui.Messages()[0].find(c.message), std::string::npos) << ui.Messages()[0];
        EXPECT_NE(ui.Messages()[0].find("\"Most copies placed\" in the Options"),
                  std::string::npos);
    }
}

// MostPlacedCopies reads "MostPlacedCopies" under "Options". A missing value, zero, a negative
// number or any text that is not wholly a number falls back to kDefaultMostCopies, while values
// above the default, such as 40000000, are kept.
TEST(PlaceObjects, TheCopyLimitComesFromTheOptions) {
    struct Case {
        const char* saved; // nullptr: never saved
        std::int64_t limit;
    } cases[] = {{nullptr, kDefaultMostCopies}, {"500", 500},
                 {"40000000", 40'000'000},      {"0", kDefaultMostCopies},
                 {"-3", kDefaultMostCopies},    {"many", kDefaultMostCopies},
                 {"12x", kDefaultMostCopies}};
    for (const Case& c : cases) {
        MemorySettingsStore store;
        if (c.saved) store.Set("Options", "MostPlacedCopies", c.saved);
        EXPECT_EQ(MostPlacedCopies(store), c.limit) << (c.saved ? c.saved : "unset");
    }
    MemorySettingsStore store;
    // A value written with SetMostPlacedCopies reads back unchanged.
    SetMostPlacedCopies(store, 123456);
    EXPECT_EQ(MostPlacedCopies(store), 123456);
}

} // namespace
} // namespace arbolith
