/*
 * Tests ViewFrame, which places a camera and decides whether a sphere shows in its view and how
 * large it looks, and PixelSizeOK, which accepts a component by its size on screen. Camera sets
 * the camera at (100, 100, 10) with a chosen heading, pitch and zoom. Each frame is built with
 * 640, 480 and 800, and a last argument that is the near-objects limit.
 */
#include "render/view_culling.h"

#include <gtest/gtest.h>

namespace arbolith {
namespace {

TrajectoryPoint Camera(double heading, double pitch, double zoom) {
    TrajectoryPoint c;
    c.PosX = 100;
    c.PosY = 100;
    c.PosZ = 10;
    c.DirX = heading;
    c.DirY = pitch;
    c.Zoom = zoom;
    return c;
}

TEST(ViewCulling, InViewCases) {
    struct Case {
        const char* what;
        double heading, x, y, z, r;
        bool inView;
    };
    // Heading 0 looks along +y and heading 90 along +x. A sphere counts while its radius reaches
    // into the view, and a far, small one is culled.
    const Case cases[] = {
        {"straight ahead", 0, 100, 150, 10, 2, true},
        {"behind", 0, 100, 50, 10, 2, false},
        {"just behind but large enough to reach forward", 0, 100, 99, 10, 5, true},
        {"far to the right", 0, 200, 110, 10, 2, false},
        {"right edge, overlapping by its radius", 0, 134, 150, 10, 2, true},
        {"above the top edge", 0, 100, 150, 80, 2, false},
        {"too small to show", 0, 100, 100000, 10, 1, false},
        {"heading 90 looks along +x", 90, 150, 100, 10, 2, true},
        {"heading 90, point along +y is out", 90, 100, 150, 10, 2, false},
    };
    for (const auto& c : cases) {
        const ViewFrame view(Camera(c.heading, 0, 1.414), 640, 480, 800, 0);
        EXPECT_EQ(view.InView(c.x, c.y, c.z, c.r), c.inView) << c.what;
    }
}

TEST(ViewCulling, PitchTiltsTheView) {
    const ViewFrame level(Camera(0, 0, 1.414), 640, 480, 800, 0);
    const ViewFrame down(Camera(0, -60, 1.414), 640, 480, 800, 0);
    // A point below and just ahead is out of a level view but inside one pitched 60 down.
    EXPECT_FALSE(level.InView(100, 110, -10, 0.5));
    EXPECT_TRUE(down.InView(100, 110, -10, 0.5));
}

TEST(ViewCulling, ScreenSizeAndPixelRanges) {
    const ViewFrame view(Camera(0, 0, 2), 640, 480, 800, 0);
    // The camera is at y 100 and the point at y 180, so the distance is 80.
    const float s = view.Distance(100, 180, 10);
    EXPECT_FLOAT_EQ(s, 80);
    const float q = view.ScreenSize(4, s); // 800 * 4 * 2 / 160
    EXPECT_FLOAT_EQ(q, 40);

    LibraryComponent c;
    struct Range {
        float min, max;
        bool ok;
    };
    // The minimum is inclusive, the maximum exclusive, and 0 means no bound. At 40, min 40 passes,
    // min 41 fails, max 40 fails and max 40.5 passes.
    for (const Range& range : {Range{0, 0, true}, Range{40, 0, true}, Range{41, 0, false},
                               Range{0, 40, false}, Range{0, 40.5f, true}}) {
        c.POVMinPixelSize = range.min;
        c.POVMaxPixelSize = range.max;
        EXPECT_EQ(PixelSizeOK(c, q), range.ok) << range.min << ".." << range.max;
    }

    const ViewFrame near(Camera(0, 0, 2), 640, 480, 800, 40);
    EXPECT_LT(near.ScreenSize(4, 80), 0); // beyond the near-objects limit: no component fits
    EXPECT_FALSE(PixelSizeOK(c, near.ScreenSize(4, 80)));
    // Inside the limit: 800 * 4 * 2 / 80 = 80.
    EXPECT_FLOAT_EQ(near.ScreenSize(4, 40), 80);

    LockedVectorD scale{2, 1, 1, 0, 0, 0};
    // Radius scales the box's sides before taking the length: x becomes 1.5 * 2 = 3, and sqrt(9 +
    // 16 + 144) = 13.
    EXPECT_DOUBLE_EQ(ViewFrame::Radius({1.5f, 4, 12, 0, 0, 0}, scale), 13);
}

} // namespace
} // namespace arbolith
