// Where the line preview puts scene points: the eye looks along its heading, pitch and bank, and
// points at or behind the eye are never drawn.
#include "core/scene_defaults.h"
#include "preview/preview_view.h"
#include "terrain_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace arbolith {
namespace {

// One projection check: the eye's heading, pitch and bank, a scene point, and where that point
// should land on screen, or no point when the projection is refused.
struct ProjectionCase {
    const char* what;
    float heading, pitch, bank;
    double x, y, h;                       // the scene point; the eye is at (10, 10, 5), zoom 1
    std::optional<PreviewPoint> expected; // none: not drawn
};

// At zoom 1 the screen scale S is 500, and a point's screen offset is S times its sideways or
// upward distance over its distance ahead. For example, 1 unit right at 10 ahead gives 500 x 1 /
// 10 = 50. A point at zero distance ahead, as in the level case, is not drawn.
TEST(PreviewProjection, LooksAlongHeadingPitchAndBank) {
    const ProjectionCase cases[] = {
        {"straight ahead along +Y", 0, 0, 0, 10, 20, 5, PreviewPoint{0, 0}},
        {"east is to the right", 0, 0, 0, 11, 20, 5, PreviewPoint{50, 0}},
        {"higher is up", 0, 0, 0, 10, 20, 6, PreviewPoint{0, 50}},
        {"behind the eye", 0, 0, 0, 10, 0, 5, std::nullopt},
        {"level with the eye", 0, 0, 0, 20, 10, 5, std::nullopt},
        {"heading 90 looks along +X", 90, 0, 0, 20, 10, 5, PreviewPoint{0, 0}},
        {"heading 90: south is to the right", 90, 0, 0, 20, 9, 5, PreviewPoint{50, 0}},
        {"heading 180 looks along -Y", 180, 0, 0, 10, 0, 5, PreviewPoint{0, 0}},
        {"pitch 90 looks straight up", 0, 90, 0, 10, 10, 15, PreviewPoint{0, 0}},
        {"pitch 90: ahead is level with the eye", 0, 90, 0, 10, 20, 5, std::nullopt},
        {"pitch -45 sees the ground ahead in the centre", 0, -45, 0, 10, 15, 0, PreviewPoint{0, 0}},
        {"bank 90 turns the right side up", 0, 0, 90, 11, 20, 5, PreviewPoint{0, 50}},
        {"bank 90 turns up to the left", 0, 0, 90, 10, 20, 6, PreviewPoint{-50, 0}},
    };
    SceneState scene;
    ApplyStartupDefaults(scene, "/nowhere");
    scene.Camera.X = 10;
    scene.Camera.Y = 10;
    scene.Camera.Z = 5;
    scene.CameraZoom = 1;
    for (const ProjectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        scene.Direction.X = c.heading;
        scene.Direction.Y = c.pitch;
        scene.Direction.Z = c.bank;
        const PreviewView view = SetUpView(scene, PreviewViewChoice::Standard);
        // S is 500 per unit of zoom here; the movie view below has zoom 2 and S = 1000.
        EXPECT_DOUBLE_EQ(view.S, 500);
        const auto p = Project(view, c.x, c.y, c.h);
        ASSERT_EQ(p.has_value(), c.expected.has_value());
        if (!p) continue;
        EXPECT_NEAR(p->x, c.expected->x, 1e-6);
        EXPECT_NEAR(p->y, c.expected->y, 1e-6);
    }
}

// The movie choice takes position, direction and zoom from CurrentView instead of the camera. The
// isometric choice uses none of the camera's settings, so changing them leaves its eye and matrix
// unchanged.
TEST(PreviewProjection, MovieViewUsesCurrentViewAndIsometricIgnoresTheCamera) {
    SceneState scene;
    ApplyStartupDefaults(scene, "/nowhere");
    testing::FillTerrain(scene, [](int, int) { return 12.f; });
    scene.CurrentView.PosX = 50;
    scene.CurrentView.PosY = 60;
    scene.CurrentView.PosZ = 7;
    scene.CurrentView.DirX = 90;
    scene.CurrentView.Zoom = 2;
    const PreviewView movie = SetUpView(scene, PreviewViewChoice::Movie);
    EXPECT_EQ(movie.ex, 50);
    EXPECT_EQ(movie.ey, 60);
    EXPECT_EQ(movie.eh, 7);
    EXPECT_EQ(movie.S, 1000);
    // A CurrentView heading of 90 looks along +X, so a point 10 east at eye height projects to the
    // centre.
    const auto ahead = Project(movie, 60, 60, 7);
    ASSERT_TRUE(ahead);
    EXPECT_NEAR(ahead->x, 0, 1e-6);

    const PreviewView first = SetUpView(scene, PreviewViewChoice::Isometric);
    scene.Camera = {200, 3, 90, 0, 0, 0};
    scene.Direction = {45, -30, 10, 0, 0, 0};
    scene.CameraZoom = 5;
    const PreviewView second = SetUpView(scene, PreviewViewChoice::Isometric);
    // The isometric eye sits at (384, -128), at a height of 256 plus the terrain's flat 12, and
    // its S stays 1250 whatever the camera zoom.
    EXPECT_EQ(first.ex, 384);
    EXPECT_EQ(first.ey, -128);
    EXPECT_EQ(first.eh, 256 + 12);
    EXPECT_EQ(first.S, 1250);
    // first is taken before the camera changes and second after them, so equal matrices and
    // heights show that the camera is ignored.
    EXPECT_EQ(first.m, second.m);
    EXPECT_EQ(first.eh, second.eh);
    // It looks towards the middle of the terrain.
    const auto centre = Project(first, 128, 128, 12);
    ASSERT_TRUE(centre);
    // The centre is only required to land within one screen unit of x = 0.
    EXPECT_NEAR(centre->x, 0, 1);
}

} // namespace
} // namespace arbolith
