/*
 * Tests flight-path sampling and the wave and interference helpers that sampling uses.
 * SceneWithPath builds a scene with two named trajectories and one flight path made of the given
 * spans. CalcFlightPaths then fills each path's FramePoints and FrameOffsets with one entry per
 * animation frame, which XAt and YAt read back. Frames are numbered from 1: frame 15 reads the
 * last of 15 samples. The wave tests call WaveValue and GetInterference directly, and the last
 * test counts how many draws a random wave takes from scene.RandomState.
 */
#include "animation/flight_paths.h"
#include "animation/waves.h"
#include "placement/pick_random.h"
#include "trajectory_builders.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arbolith {
namespace {

using testing::At;
using testing::MakeTrajectory;
using testing::Span;

// Alpha runs from x 0 to x 10 and then on to y 20, a 30-unit path over three points. Beta runs
// from x 100 to x 200. Both names are capitalised, so a span naming "alpha" also checks that
// lookups ignore case.
SceneState SceneWithPath(std::initializer_list<FlightPathTrajectory> spans, std::int32_t frames) {
    SceneState scene;
    scene.Trajectories.push_back(
        MakeTrajectory("Alpha", {At(0, 0, 0), At(10, 0, 0), At(10, 20, 0)}));
    scene.Trajectories.push_back(MakeTrajectory("Beta", {At(100, 0, 0), At(200, 0, 0)}));
    FlightPath path;
    path.Name = "Flight";
    path.Trajectories = spans;
    scene.FlightPaths.push_back(path);
    scene.AnimationFrameCount = frames;
    scene.FPS = 15;
    return scene;
}

double XAt(const SceneState& scene, std::int32_t frame) {
    return Element(scene.FlightPaths[0].FramePoints, frame).PosX;
}
double YAt(const SceneState& scene, std::int32_t frame) {
    return Element(scene.FlightPaths[0].FramePoints, frame).PosY;
}

TEST(FlightPaths, OneSpanWalksItsTrajectoryAndWaitsAtTheEnds) {
    SceneState scene = SceneWithPath({Span("alpha", 3, 13)}, 15);
    CalcFlightPaths(scene);
    ASSERT_EQ(scene.FlightPaths[0].FramePoints.size(), 15u);
    ASSERT_EQ(scene.FlightPaths[0].FrameOffsets.size(), 15u);
    EXPECT_EQ(XAt(scene, 1), 0);
    EXPECT_EQ(XAt(scene, 3), 0);
    // The span covers frames 3 to 13, so frame 5 is 0.2 of the way. Spread over the point list,
    // that lands 0.4 of the way from x 0 to x 10, giving 4. An even share of the 30-unit length
    // would have given 6.
    EXPECT_EQ(XAt(scene, 5), 4);
    EXPECT_EQ(XAt(scene, 8), 10); // the second point, halfway through the frames
    EXPECT_EQ(YAt(scene, 8), 0);
    EXPECT_EQ(YAt(scene, 13), 20);
    EXPECT_EQ(YAt(scene, 15), 20);
}

TEST(FlightPaths, FramesBetweenSpansFollowTheNearestSpan) {
    SceneState scene = SceneWithPath({Span("Alpha", 1, 10), Span("Beta", 20, 30)}, 30);
    CalcFlightPaths(scene);
    // Frame 15 lies 5 frames after the first span ends at 10 and 5 frames before the second starts
    // at 20. The tie goes to the first span, and frame 16 is nearer the second. Span numbers start
    // at 1.
    EXPECT_EQ(ChooseSpan(scene.FlightPaths[0], 15), 1); // 5 frames from each: the first
    EXPECT_EQ(ChooseSpan(scene.FlightPaths[0], 16), 2);
    EXPECT_EQ(YAt(scene, 15), 20);  // Alpha's last point
    EXPECT_EQ(XAt(scene, 16), 100); // Beta's first point
    // Frame 25 is halfway through Beta's span of 20 to 30, so it sits halfway from x 100 to x 200.
    EXPECT_EQ(XAt(scene, 25), 150);
    // Path 1 reports 30, and an index that names no flight path reports 0.
    EXPECT_EQ(GetFlightPathLength(scene, 1), 30);
    EXPECT_EQ(GetFlightPathLength(scene, 2), 0);
}

TEST(FlightPaths, DegenerateSpansAndPaths) {
    // A span of a single frame: the first point before it, the last from it on.
    SceneState scene = SceneWithPath({Span("Beta", 5, 5)}, 8);
    CalcFlightPaths(scene);
    EXPECT_EQ(XAt(scene, 4), 100);
    EXPECT_EQ(XAt(scene, 5), 200);
    EXPECT_EQ(XAt(scene, 8), 200);

    // No spans, or a trajectory name that matches nothing: samples at the origin.
    scene = SceneWithPath({}, 4);
    scene.FlightPaths.push_back(FlightPath{"Lost", {}, {}, {Span("Gamma", 1, 4)}});
    CalcFlightPaths(scene);
    for (const FlightPath& path : scene.FlightPaths) {
        ASSERT_EQ(path.FramePoints.size(), 4u);
        for (const auto& p : path.FramePoints) EXPECT_EQ(p, TrajectoryPoint{});
        for (const auto& o : path.FrameOffsets) EXPECT_EQ(o, TrajectoryPoint{});
    }

    // With zero frames nothing is sampled, so FramePoints ends up empty.
    scene.AnimationFrameCount = 0;
    CalcFlightPaths(scene);
    EXPECT_TRUE(scene.FlightPaths[0].FramePoints.empty());
}

TEST(FlightPaths, SpanLineAndLookUp) {
    const SceneState scene = SceneWithPath({Span("Camera Run", 1, 120)}, 0);
    // The start and end frames are padded to four digits and followed by three blanks before the
    // name.
    EXPECT_EQ(FormatTrajName(scene.FlightPaths[0].Trajectories[0]), "0001-0120   Camera Run");
    // Path names match ignoring case, and the result is a 1-based index, or 0 when nothing
    // matches.
    EXPECT_EQ(FindFlightPath(scene, "FLIGHT"), 1);
    EXPECT_EQ(FindFlightPath(scene, "Other"), 0);
}

TEST(Waves, WaveValues) {
    SceneState scene;
    scene.FPS = 15;
    const double pi = 3.14159265358979;
    struct Case {
        const char* name;
        std::int32_t frame;
        double f;
        double expected;
    };
    // At FPS 15 and frequency 1 a cycle lasts 15 frames. "Sine" at frame 15 completes one cycle,
    // and "Cosine" at frame 5 is cos 120° = −0.5. "+Cosine" at frame 10 gives √0.5 although the
    // cosine there is −0.5. Ramp at frame 3, a fifth of a cycle, gives −0.6 and repeats at frame
    // 18. Names ignore case, and unknown or empty names give 0.
    const Case cases[] = {
        {"Sine", 15, 1, 0},
        {"sine", 4, 1, std::sin(2 * pi * 4 / 15)},
        {"Cosine", 5, 1, -0.5},
        {"+Sine", 5, 1, std::sqrt(std::sin(pi / 3))},
        {"+Cosine", 10, 1, std::sqrt(0.5)},
        {"Square", 3, 0, 1}, // the sine is exactly 0 there
        {"Square", 10, 1, -1},
        {"Triangle", 5, 1, std::pow(std::sin(2 * pi / 3), 3)},
        {"Ramp", 3, 1, -0.6},
        {"Ramp", 18, 1, -0.6},
        {"Wobble", 4, 1, 0},
        {"", 4, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(WaveValue(scene, c.name, c.frame, c.f), c.expected, 1e-12) << c.name << c.frame;
    }
    scene.FPS = 0; // no time passes rather than a division by zero
    // With no time passing, the cosine is taken at 0 and gives 1.
    EXPECT_EQ(WaveValue(scene, "Cosine", 4, 1), 1);
}

TEST(Waves, InterferenceRecords) {
    SceneState scene;
    scene.FPS = 15;
    FlightPathTrajectory span = Span("x", 1, 100);
    span.WaveType = "Sine";
    span.PosFreq = 1;
    span.RotFreq = 0.5;
    span.PosInt = {0, 0, 2, 0, 0, 0};
    span.RotInt = {0, 0, 360, 0, 0, 0};

    span.IntType = Interference::LateralVibration;
    // Lateral vibration moves only the position, by amplitude 2 on Z times the sine at frequency
    // 1. Frame 4 gives 2 × sin(2π·4/15) ≈ 1.989, and frame 15, a whole cycle, gives 0.
    EXPECT_NEAR(GetInterference(scene, 15, span).PosZ, 0, 1e-6);
    EXPECT_NEAR(GetInterference(scene, 4, span).PosZ, 1.989, 0.001);
    EXPECT_EQ(GetInterference(scene, 4, span).DirZ, 0);

    // Rotational vibration uses RotFreq 0.5, so a cycle takes 30 frames, and only the direction
    // moves.
    span.IntType = Interference::RotationalVibration;
    EXPECT_NEAR(GetInterference(scene, 15, span).DirZ, 0, 1e-4); // sin(pi) at half a cycle a second
    EXPECT_NEAR(GetInterference(scene, 8, span).DirZ, 360 * std::sin(3.14159265358979 * 8 / 15),
                1e-3);
    EXPECT_EQ(GetInterference(scene, 8, span).PosZ, 0);

    span.IntType = Interference::IncrementalRotation;
    // Incremental rotation grows with time at 360 × 0.5 per second: 180 after 15 frames (one
    // second) and 360 after 30.
    EXPECT_NEAR(GetInterference(scene, 15, span).DirZ, 180, 1e-4);
    EXPECT_NEAR(GetInterference(scene, 30, span).DirZ, 360, 1e-4);

    span.IntType = KindOfCode<Interference>(7); // a number no list offers
    // An interference code that matches no kind gives the all-zero point.
    EXPECT_EQ(GetInterference(scene, 30, span), TrajectoryPoint{});
}

TEST(Waves, RandomWaveDrawsTwicePerFrameFromTheSharedChain) {
    SceneState scene = SceneWithPath({Span("Alpha", 1, 10)}, 10);
    scene.FlightPaths[0].Trajectories[0].WaveType = "Random";
    scene.FlightPaths[0].Trajectories[0].IntType = Interference::None;
    SceneState reference = scene;
    // The seed-42 calls are made on both copies so they stay in step. Over 10 frames the random
    // wave takes 20 draws even with no interference applied, which the 20 single draws on the
    // reference match.
    PickRandom(scene, 42);
    PickRandom(reference, 42);
    CalcFlightPaths(scene);
    for (int i = 0; i < 20; ++i) PickRandom(reference, 0);
    EXPECT_EQ(scene.RandomState, reference.RandomState);

    scene.FlightPaths[0].Trajectories[0].IntType = Interference::LateralVibration;
    scene.FlightPaths[0].Trajectories[0].PosInt = {1, 0, 0, 0, 0, 0};
    PickRandom(scene, 42);
    PickRandom(reference, 42);
    CalcFlightPaths(scene);
    const float first = PickRandom(reference, 0);
    // With lateral vibration of amplitude 1 on X, the first frame's X offset is the first draw r
    // mapped as 2r − 1.
    EXPECT_FLOAT_EQ(static_cast<float>(scene.FlightPaths[0].FrameOffsets[0].PosX), 2 * first - 1);
}

} // namespace
} // namespace arbolith
