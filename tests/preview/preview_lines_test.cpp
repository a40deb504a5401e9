// The line preview's drawing modes: how grid lines break, where Grid 2 shows the ground under
// the water, and the Colours scan's shading, pen widths and progress.
#include "core/scene_defaults.h"
#include "preview/preview_colours.h"
#include "preview/preview_lines.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace arbolith {
namespace {

class PreviewLines : public ::testing::Test {
  protected:
    PreviewLines() { ApplyStartupDefaults(scene, "/nowhere"); }

    void Camera(float x, float y, float z, float heading, float pitch) {
        scene.Camera.X = x;
        scene.Camera.Y = y;
        scene.Camera.Z = z;
        scene.Direction = {heading, pitch, 0, 0, 0, 0};
        scene.CameraZoom = 1;
    }
    PreviewPicture Draw(PreviewViewType type, PreviewResolution resolution,
                        PreviewViewChoice choice = PreviewViewChoice::Standard) {
        view = SetUpView(scene, choice);
        return DrawPreview3D(scene, {resolution, type, choice}, view, ui);
    }

    SceneState scene;
    PreviewView view;
    testing::ScriptedUi ui;
};

bool Same(const PreviewPoint& a, const PreviewPoint& b) {
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9;
}

// The line holding p, or null.
const PreviewPolyline* LineThrough(const PreviewPicture& picture, const PreviewPoint& p) {
    for (const PreviewPolyline& line : picture.Lines) {
        for (const PreviewPoint& q : line.Points)
            if (Same(p, q)) return &line;
    }
    return nullptr;
}

TEST_F(PreviewLines, GridLinesSkipPointsBehindTheEyeAndBreakFarOffTheScreen) {
    // Looking down at 45 degrees from the south edge; a spike at (128, 64) rises behind the
    // eye's plane, so the column through it passes from y = 48 straight to y = 80.
    Camera(128, 0, 100, 0, -45);
    scene.Terrain.at(128, 64) = 300;
    const PreviewPicture picture = Draw(PreviewViewType::Grid1, PreviewResolution::LoRes);
    EXPECT_EQ(picture.Background, scene.SkyColour);
    ASSERT_FALSE(Project(view, 128, 64, 300));
    const auto before = Project(view, 128, 48, 0), after = Project(view, 128, 80, 0);
    ASSERT_TRUE(before && after);
    const PreviewPolyline* column = LineThrough(picture, *before);
    ASSERT_NE(column, nullptr);
    const auto at = std::find_if(column->Points.begin(), column->Points.end(),
                                 [&](const PreviewPoint& p) { return Same(p, *before); });
    ASSERT_NE(at + 1, column->Points.end());
    EXPECT_TRUE(Same(at[1], *after));
    EXPECT_EQ(column->LineColour, scene.TerrainColour);
    EXPECT_EQ(column->Width, 1);

    for (const PreviewPolyline& line : picture.Lines) {
        EXPECT_GE(line.Points.size(), 2u);
        for (const PreviewPoint& p : line.Points) {
            EXPECT_LE(std::fabs(p.x), kPreviewLimit);
            EXPECT_LE(std::fabs(p.y), kPreviewLimit);
        }
    }
    // A column far to the side starts out off the screen and begins further north.
    const auto offScreen = Project(view, 0, 0, 0);
    ASSERT_TRUE(offScreen);
    EXPECT_GT(std::fabs(offScreen->x), kPreviewLimit);
    EXPECT_EQ(LineThrough(picture, *offScreen), nullptr);
}

TEST_F(PreviewLines, Grid2ShowsTheGroundUnderWaterOnlyAcross) {
    // A lake bed 5 below the water in the middle of the terrain.
    for (int x = 96; x <= 160; ++x)
        for (int y = 96; y <= 160; ++y) scene.Terrain.at(x, y) = -5;
    const PreviewPicture grid2 =
        Draw(PreviewViewType::Grid2, PreviewResolution::LoRes, PreviewViewChoice::Isometric);
    EXPECT_EQ(grid2.Background, Rgb(0, 0, 96));
    ASSERT_FALSE(grid2.Lines.empty());
    for (const PreviewPolyline& line : grid2.Lines) EXPECT_EQ(line.LineColour, Rgb(255, 255, 128));
    const auto surface = Project(view, 128, 128, 0), bed = Project(view, 128, 128, -5);
    ASSERT_TRUE(surface && bed);
    const PreviewPolyline* level = LineThrough(grid2, *surface);
    const PreviewPolyline* dip = LineThrough(grid2, *bed);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(dip, nullptr);
    // The level line runs along y (constant x), the dipping one along x.
    const auto north = Project(view, 128, 144, 0), east = Project(view, 144, 128, -5);
    EXPECT_NE(LineThrough(grid2, *north), nullptr);
    EXPECT_TRUE(std::any_of(level->Points.begin(), level->Points.end(),
                            [&](const PreviewPoint& p) { return Same(p, *north); }));
    EXPECT_TRUE(std::any_of(dip->Points.begin(), dip->Points.end(),
                            [&](const PreviewPoint& p) { return Same(p, *east); }));

    const PreviewPicture grid1 =
        Draw(PreviewViewType::Grid1, PreviewResolution::LoRes, PreviewViewChoice::Isometric);
    EXPECT_NE(LineThrough(grid1, *surface), nullptr);
    EXPECT_EQ(LineThrough(grid1, *bed), nullptr);
}

TEST_F(PreviewLines, StraightUpDrawsNothingAndDoesNotFail) {
    Camera(128, 128, 50, 0, 90);
    for (PreviewViewType type : {PreviewViewType::Grid1, PreviewViewType::Grid2,
                                 PreviewViewType::Dots, PreviewViewType::Colours}) {
        const PreviewPicture picture = Draw(type, PreviewResolution::MedRes);
        EXPECT_TRUE(picture.Lines.empty());
        EXPECT_TRUE(picture.Dots.empty());
    }
}

TEST(PreviewColours, ScanLineColoursAndWidthsFollowTheDistance) {
    const Colour sky = Rgb(90, 150, 230);
    struct Case {
        double q;
        Colour colour;
        int width;
    };
    // Green comes from the sky's blue and blue from its green; halves round to even.
    const Case cases[] = {
        {1, Rgb(90, 230, 150), 1},
        {0.5, Rgb(22, 58, 38), 10},
        {0, Rgb(0, 0, 0), 20},
        {0.9, Rgb(73, 186, 122), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.q);
        EXPECT_EQ(ScanLineColour(sky, c.q), c.colour);
        EXPECT_EQ(ScanLineWidth(c.q), c.width);
    }
}

TEST_F(PreviewLines, ColoursScanPaintsFarLinesFirstAndReportsProgress) {
    Camera(128, 20, 30, 0, -10);
    scene.SkyColour = Rgb(90, 150, 230);
    const PreviewPicture picture = Draw(PreviewViewType::Colours, PreviewResolution::VHigh);
    ASSERT_FALSE(picture.Lines.empty());
    EXPECT_EQ(picture.Lines.front().Width, 1);
    EXPECT_EQ(picture.Lines.back().Width, 20);
    EXPECT_EQ(picture.Lines.back().LineColour, Rgb(0, 0, 0));
    bool sawSky = false;
    int previousWidth = 0;
    for (const PreviewPolyline& line : picture.Lines) {
        EXPECT_GE(line.Width, previousWidth);
        previousWidth = line.Width;
        sawSky |= line.LineColour == scene.SkyColour;
    }
    // The far lines reach past the terrain's edges, which show in the sky colour.
    EXPECT_TRUE(sawSky);

    ASSERT_GE(ui.calls.size(), 3u);
    EXPECT_EQ(ui.calls.front().kind, "progress");
    EXPECT_EQ(ui.calls.front().text, "Generating 3D Preview...");
    EXPECT_EQ(ui.calls.back().kind, "hide");
    EXPECT_EQ(ui.calls[ui.calls.size() - 2].percent, 100);

    // Below "V-High" every line keeps the one-pixel pen.
    const PreviewPicture high = Draw(PreviewViewType::Colours, PreviewResolution::HighRes);
    for (const PreviewPolyline& line : high.Lines) EXPECT_EQ(line.Width, 1);
}

} // namespace
} // namespace arbolith
