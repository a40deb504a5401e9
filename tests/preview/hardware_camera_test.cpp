// The hardware preview's camera: the orbit the user drags, and a clip matrix that frames the
// scene as the line preview does.
#include "core/scene_defaults.h"
#include "preview/hardware_camera.h"
#include "preview/preview_view.h"
#include "terrain/directions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arbolith {
namespace {

TEST(OrbitCamera, CirclesTheCentreAndStaysBetweenTheWaterAndTwoHundredAboveIt) {
    SceneState scene;
    ApplyStartupDefaults(scene, "/nowhere");
    scene.Waterlevel = 10;
    TrajectoryPoint before;
    before.DirX = 33;
    before.DirY = -4;
    before.DirZ = 5;
    before.Zoom = 3;
    struct Case {
        double dx, dy;
        double x, y, z;
    };
    const Case cases[] = {
        {0, 0, 128.5, 257, 10},    // start: due north of the centre
        {90, 7, 257, 128.5, 17},   // a quarter turn: due east, 7 up
        {180, -3, 128.5, 0, 10},   // dragged upward past the start: at the water
        {-90, 500, 0, 128.5, 210}, // far downward: 200 above the water
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        const TrajectoryPoint orbit = OrbitView(scene, before, 3, 4, 3 + c.dx, 4 + c.dy);
        EXPECT_NEAR(orbit.PosX, c.x, 1e-6);
        EXPECT_NEAR(orbit.PosY, c.y, 1e-6);
        EXPECT_EQ(orbit.PosZ, c.z);
        EXPECT_EQ((std::array{orbit.TarX, orbit.TarY, orbit.TarZ}),
                  (std::array{128.5, 128.5, 10.0}));
        EXPECT_EQ(orbit.Zoom, 1);
        EXPECT_EQ((std::array{orbit.DirX, orbit.DirY, orbit.DirZ}), (std::array{33.0, -4.0, 5.0}));
    }
}

TEST(HardwareCamera, FieldOfViewIsTheCamerasHorizontalOneWithinLimits) {
    EXPECT_NEAR(FieldOfView(1), M_PI / 2, 1e-12);
    EXPECT_NEAR(FieldOfView(1.5), 2 * std::atan(1 / 1.5), 1e-12);
    const double degree = 0.01745329252;
    EXPECT_NEAR(FieldOfView(0), 179 * degree, 1e-9);
    EXPECT_NEAR(FieldOfView(-2), 179 * degree, 1e-9);
    EXPECT_NEAR(FieldOfView(std::nan("")), 179 * degree, 1e-9);
    EXPECT_NEAR(FieldOfView(1e6), degree, 1e-9);
}

// The clip matrix puts every point where the line preview puts it (the line preview's window
// is 1000 units wide, clip space 2), for the scene camera turned every way.
TEST(HardwareCamera, ClipMatrixFramesPointsLikeTheLinePreview) {
    SceneState scene;
    ApplyStartupDefaults(scene, "/nowhere");
    scene.CameraZoom = 1.5;
    struct Direction {
        float heading, pitch, bank;
    };
    const Direction directions[] = {{0, 0, 0},    {90, 0, 0}, {215, -20, 0},
                                    {30, 10, 25}, {0, 0, 90}, {300, -60, -40}};
    const double points[][3] = {{140, 130, 12}, {100, 160, 0}, {128, 200, 40},
                                {60, 90, 20},   {200, 60, 5},  {128, 128, 80}};
    const double aspect = 4.0 / 3.0;
    scene.Camera = {128, 128, 20, 0, 0, 0};
    for (const Direction& d : directions) {
        SCOPED_TRACE(d.heading);
        scene.Direction = {d.heading, d.pitch, d.bank, 0, 0, 0};
        const LockedVectorD target =
            TargetFromAngles(ToDoubleVector(scene.Camera), d.heading, d.pitch);
        scene.Target = ToSingleVector(target);
        const PreviewView view = SetUpView(scene, PreviewViewChoice::Standard);
        const Matrix4 clip = ClipMatrix(scene, CameraFor(scene, false), aspect);
        for (const auto& p : points) {
            const auto line = Project(view, p[0], p[1], p[2]);
            const auto c = Transform(clip, p[0], p[2], p[1]);
            ASSERT_EQ(line.has_value(), c[3] > 0.001) << p[0] << "," << p[1];
            if (!line) continue;
            EXPECT_NEAR(500 * c[0] / c[3], line->x, 0.01 + 1e-4 * std::fabs(line->x));
            EXPECT_NEAR(500 * c[1] / c[3] / aspect, line->y, 0.01 + 1e-4 * std::fabs(line->y));
        }
    }
}

TEST(HardwareCamera, DepthRunsFromTheNearToTheFarPlane) {
    SceneState scene;
    ApplyStartupDefaults(scene, "/nowhere");
    HardwareCamera camera;
    camera.EyeX = 10;
    camera.EyeY = 10;
    camera.EyeZ = 5;
    camera.TargetX = 10;
    camera.TargetY = 50;
    camera.TargetZ = 5;
    const Matrix4 clip = ClipMatrix(scene, camera, 1);
    const double farPlane = std::hypot(257.0, 257.0);
    const auto nearPoint = Transform(clip, 10, 5, 11);
    const auto farPoint = Transform(clip, 10, 5, 10 + farPlane);
    EXPECT_NEAR(nearPoint[2] / nearPoint[3], -1, 1e-5);
    EXPECT_NEAR(farPoint[2] / farPoint[3], 1, 1e-5);
    const auto centre = Transform(clip, 10, 5, 30);
    EXPECT_NEAR(centre[0], 0, 1e-5);
    EXPECT_NEAR(centre[1], 0, 1e-5);
    // Zoom 1: 45 degrees to each side across the width.
    const auto edge = Transform(clip, 30, 5, 30);
    EXPECT_NEAR(edge[0] / edge[3], 1, 1e-5);
    // Looking straight down still gives a usable matrix.
    camera.TargetY = 10;
    camera.TargetZ = -20;
    for (float v : ClipMatrix(scene, camera, 1)) EXPECT_TRUE(std::isfinite(v));
}

} // namespace
} // namespace arbolith
