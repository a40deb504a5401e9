/*
 * Tests frame listing, frames-per-second parsing, every-nth-frame selection, moving the camera to
 * a frame of its flight path, and the height graph of a trajectory. CameraScene builds one
 * two-point trajectory "Run" and a flight path "Camera" that uses it twice, over frames 1 to 50
 * and 60 to 120. The path therefore ends at frame 120 and has a gap from 51 to 59.
 */
#include "animation/animation_frames.h"
#include "animation/flight_paths.h"
#include "animation/height_graph.h"
#include "trajectory_builders.h"

#include <gtest/gtest.h>

namespace arbolith {
namespace {

using testing::Aimed;
using testing::At;
using testing::MakeTrajectory;
using testing::Span;

SceneState CameraScene() {
    SceneState scene;
    TrajectoryPoint first = Aimed(10, 20, 30, 40, 20, 30);
    first.DirX = 90; // copied as stored at the trajectory's ends
    first.DirZ = 5;
    first.Zoom = 2;
    scene.Trajectories.push_back(MakeTrajectory("Run", {first, At(50, 50, 50)}));
    FlightPath path;
    path.Name = "Camera";
    path.Trajectories = {Span("Run", 1, 50), Span("Run", 60, 120)};
    scene.FlightPaths.push_back(path);
    scene.Camera = {1, 2, 3, -1, -1, -1};
    return scene;
}

TEST(AnimationFrames, FrameLinesCoverTheCameraPath) {
    const SceneState scene = CameraScene();
    // There is one line per frame from 1 to the path's last frame, 120. Numbers are padded to four
    // digits, and wider numbers are written in full, as FrameLineText shows for 12345.
    const auto lines = FrameLines(scene, 1);
    ASSERT_EQ(lines.size(), 120u);
    EXPECT_EQ(lines.front(), "FRAME 0001");
    EXPECT_EQ(lines.back(), "FRAME 0120");
    EXPECT_TRUE(FrameLines(scene, 0).empty());
    EXPECT_EQ(FrameLineText(12345), "FRAME 12345");
}

TEST(AnimationFrames, APathBeyondTheFrameBoundGetsNoLinesAndAMessage) {
    SceneState scene = CameraScene();
    EXPECT_EQ(FlightPathLengthProblem(scene, 1), "");
    // The end frame of the second span is the path's last frame: kMaxAnimationFrames itself
    // passes, while one more is reported and leaves FrameLines empty.
    scene.FlightPaths[0].Trajectories[1].EndPoint = kMaxAnimationFrames;
    EXPECT_EQ(FlightPathLengthProblem(scene, 1), "");
    scene.FlightPaths[0].Trajectories[1].EndPoint = kMaxAnimationFrames + 1;
    EXPECT_EQ(FlightPathLengthProblem(scene, 1),
              "The flight path \"Camera\" ends at frame 1000001. Animations have frames 1 to "
              "1000000: correct its end frame first.");
    EXPECT_TRUE(FrameLines(scene, 1).empty());
}

TEST(AnimationFrames, FramesPerSecond) {
    struct Case {
        const char* field;
        std::int32_t frames;
        const char* fps;
        float value;
        const char* time;
    };
    // Any field that is zero, negative or not a number reads as 15. A leading number is taken from
    // text such as "25 fps", and the text itself is returned unchanged. Total time is frames over
    // rate with two decimals: 100 / 15 gives 6.67 and 100000000 / 3 gives 33333333.33.
    const Case cases[] = {
        {"0", 90, "15", 15, "6.00"},     {"fast", 90, "15", 15, "6.00"},
        {"-0.6", 90, "15", 15, "6.00"},  {"-25", 90, "15", 15, "6.00"},
        {"15", 100, "15", 15, "6.67"},   {"25 fps", 50, "25 fps", 25, "2.00"},
        {"0.5", 3, "0.5", 0.5f, "6.00"}, {"3", 100000000, "3", 3, "33333333.33"},
    };
    for (const Case& c : cases) {
        SceneState scene;
        const FrameFields fields = GetFPS(scene, c.field, c.frames);
        EXPECT_EQ(fields.FPS, c.fps) << c.field;
        EXPECT_EQ(scene.FPS, c.value) << c.field;
        EXPECT_EQ(scene.AnimationFrameCount, c.frames);
        EXPECT_EQ(fields.FrameCount, std::to_string(c.frames));
        EXPECT_EQ(fields.TotalTime, c.time) << c.field;
    }
}

TEST(AnimationFrames, SelectEveryNthFrame) {
    struct Case {
        const char* n;
        std::vector<int> kept; // frames left selected out of 1..10, all selected but 6
    };
    // Selection is only narrowed: with n 3, frame 6 stays off, which leaves 3 and 9. An n of 0 or
    // unreadable text changes nothing, -2 acts as 2, and a huge n deselects every frame.
    const Case cases[] = {{"3", {3, 9}},
                          {"5", {5, 10}},
                          {"0", {1, 2, 3, 4, 5, 7, 8, 9, 10}},
                          {"x", {1, 2, 3, 4, 5, 7, 8, 9, 10}},
                          {"-2", {2, 4, 8, 10}},
                          {"1e30", {}}};
    for (const Case& c : cases) {
        std::vector<bool> selected(10, true);
        selected[5] = false;
        SelectEveryNthFrame(selected, c.n);
        std::vector<int> kept;
        for (int i = 0; i < 10; ++i) {
            if (selected[i]) kept.push_back(i + 1);
        }
        EXPECT_EQ(kept, c.kept) << c.n;
    }
}

TEST(AnimationFrames, MoveCameraToFrame) {
    SceneState scene = CameraScene();
    // The path name is matched without regard to case. Frame 1 gives the first point as stored:
    // the camera becomes {10, 20, 30, 0, 0, 0} though it held -1 in its last three fields, and
    // direction and zoom come from the point.
    ASSERT_TRUE(MoveCameraToFrame(scene, "camera", 120, 1));
    EXPECT_EQ(scene.CameraPathIndex, 1);
    EXPECT_EQ(scene.Camera, (LockedVector{10, 20, 30, 0, 0, 0}));
    EXPECT_EQ(scene.Target, (LockedVector{40, 20, 30, 0, 0, 0}));
    EXPECT_NEAR(scene.Direction.X, 90, 1e-4);
    EXPECT_EQ(scene.Direction.Z, 5);
    EXPECT_EQ(scene.CameraZoom, 2);

    // Frame 55 falls in the gap between the spans, which holds the camera at the end of Run, at x
    // 50.
    ASSERT_TRUE(MoveCameraToFrame(scene, "Camera", 120, 55)); // between spans: the end of Run
    EXPECT_EQ(scene.Camera.X, 50);

    const LockedVector before = scene.Camera;
    // An unknown path or a frame past 120 returns false and leaves the camera as it was.
    EXPECT_FALSE(MoveCameraToFrame(scene, "Nothing", 120, 1));
    EXPECT_FALSE(MoveCameraToFrame(scene, "Camera", 120, 121));
    EXPECT_EQ(scene.Camera, before);
}

TEST(HeightGraph, ScaleAndSamples) {
    SceneState scene;
    scene.Waterlevel = 2;
    // Ground rises by a tenth per terrain column, so it is 0 at x 0. Sample 256 lies at x 20,
    // halfway along the path from x 0 to 40, where the ground is 2.
    for (int x = 0; x < 258; ++x) {
        for (int y = 0; y < 258; ++y) scene.Terrain.at(x, y) = static_cast<float>(x) / 10;
    }
    scene.Trajectories.push_back(MakeTrajectory("Up", {At(0, 5, 10), At(40, 5, 20)}));
    scene.Trajectories.push_back(MakeTrajectory("None", {}));
    const HeightGraph graph = PlotHeights(scene, 1);
    // Heights 0 (ground at x = 0) to 20: a tenth of the range above, a tenth below.
    EXPECT_DOUBLE_EQ(graph.Top, 22);
    // Bottom is -2.2, a tenth of Top below zero.
    EXPECT_NEAR(graph.Bottom, -2.2, 1e-12);
    ASSERT_EQ(graph.Samples.size(), 513u);
    EXPECT_EQ(graph.Samples[0].PathZ, 10);
    EXPECT_EQ(graph.Samples[512].PathZ, 20);
    EXPECT_FLOAT_EQ(graph.Samples[256].Ground, 2);
    // Sample 256 counts as water where the ground equals Waterlevel 2; at sample 300, near x 23.4,
    // the ground is about 2.34, above it.
    EXPECT_TRUE(graph.Samples[256].Water);
    EXPECT_FALSE(graph.Samples[300].Water);
    // The second trajectory added, "None", has no points, and asking with 2 gives no samples.
    EXPECT_TRUE(PlotHeights(scene, 2).Samples.empty());
}

} // namespace
} // namespace arbolith
