#include "core/nearest_free_place.h"
#include "core/window_layout.h"

#include <gtest/gtest.h>

namespace arbolith {
namespace {

// The program's own window sizes: terrain map, Camera, Objects List (which may be shortened),
// Render Settings, Landscape Settings.
const std::vector<WindowSize> kSizes = {
    {490, 524, 524}, {770, 318, 318}, {220, 434, 200}, {600, 260, 260}, {520, 560, 560}};

TEST(WindowLayout, FirstWindowsShareTheAreaWithoutCoveringEachOther) {
    const std::pair<int, int> areas[] = {{1366, 710}, {1920, 1000}, {1600, 900}};
    for (const auto& [width, height] : areas) {
        const std::vector<LayoutRect> placed = DefaultLayout(kSizes, width, height);
        ASSERT_EQ(placed.size(), kSizes.size());
        EXPECT_EQ(placed[0], (LayoutRect{0, 0, 490, 524})) << width; // the map top-left
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].width, kSizes[i].width);
            EXPECT_GE(placed[i].height, kSizes[i].minHeight);
            EXPECT_GE(placed[i].x, 0);
            EXPECT_GE(placed[i].y, 0);
            EXPECT_LE(placed[i].Right(), width) << width << " window " << i;
            EXPECT_LE(placed[i].Bottom(), height) << width << " window " << i;
        }
        // Map, Camera and Objects List never overlap; the others may cascade when space runs out.
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = i + 1; j < 3; ++j)
                EXPECT_FALSE(placed[i].Intersects(placed[j])) << width << ": " << i << "/" << j;
    }
}

// A maximised main window leaves the child windows the screen less its title bar, menu bar,
// toolbar and status bar (about 100 pixels on this desktop).
TEST(WindowLayout, MapCameraAndObjectsListSideBySideOnCommonScreens) {
    const struct {
        int screenWidth, screenHeight;
        LayoutRect camera, objects;
    } screens[] = {
        {1600, 1000, {490, 0, 770, 318}, {1260, 0, 220, 434}},
        {1280, 800, {490, 0, 770, 318}, {490, 318, 220, 382}}, // under the Camera, shortened
    };
    for (const auto& screen : screens) {
        const int width = screen.screenWidth, height = screen.screenHeight - 100;
        const std::vector<LayoutRect> placed = DefaultLayout(kSizes, width, height);
        ASSERT_EQ(placed.size(), kSizes.size());
        EXPECT_EQ(placed[0], (LayoutRect{0, 0, 490, 524})) << width;
        EXPECT_EQ(placed[1], screen.camera) << width;
        EXPECT_EQ(placed[2], screen.objects) << width;
        for (const LayoutRect& r : placed) {
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.Right() <= width && r.Bottom() <= height)
                << width << ": " << r.x << "," << r.y << " " << r.width << "x" << r.height;
        }
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = i + 1; j < 3; ++j)
                EXPECT_FALSE(placed[i].Intersects(placed[j])) << width << ": " << i << "/" << j;
    }
}

// Tiling never needs more room than the area: cells fill it, and a window that cannot shrink to
// its cell stays inside the area at its least size.
TEST(WindowLayout, TilesFillTheAreaAndNeverReachBeyondIt) {
    const struct {
        std::vector<WindowSize> least;
        int width, height;
        std::vector<LayoutRect> expected;
    } cases[] = {
        {{{100, 100}, {100, 100}, {100, 100}, {100, 100}},
         1600,
         900,
         {{0, 0, 800, 450}, {800, 0, 800, 450}, {0, 450, 800, 450}, {800, 450, 800, 450}}},
        // Three windows: two columns, the third alone in the second row.
        {{{100, 100}, {100, 100}, {100, 100}},
         1281,
         701,
         {{0, 0, 640, 350}, {640, 0, 641, 350}, {0, 350, 640, 351}}},
        // The map (490 x 524 at least) in a 640 x 350 cell: taller, kept inside the area.
        {{{490, 524}, {770, 318}, {220, 200}, {520, 560}},
         1280,
         700,
         {{0, 0, 640, 524}, {510, 0, 770, 350}, {0, 350, 640, 350}, {640, 140, 640, 560}}},
        // Least sizes beyond the area are capped at the area.
        {{{2000, 1200}}, 1280, 700, {{0, 0, 1280, 700}}},
        {{}, 1280, 700, {}},
    };
    for (const auto& c : cases) {
        const std::vector<LayoutRect> tiles = TiledLayout(c.least, c.width, c.height);
        EXPECT_EQ(tiles, c.expected) << c.least.size() << " windows in " << c.width;
        for (const LayoutRect& r : tiles)
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.Right() <= c.width && r.Bottom() <= c.height);
    }
}

TEST(WindowLayout, TakesTheTopLeftMostFreeCornerThenShortensThenCascades) {
    const std::vector<LayoutRect> occupied = {{0, 0, 100, 100}, {100, 0, 100, 50}};
    const struct {
        WindowSize size;
        LayoutRect expected;
    } cases[] = {
        {{50, 50, 50}, {200, 0, 50, 50}},
        {{250, 50, 50}, {100, 50, 250, 50}},
        {{400, 300, 300}, {0, 100, 400, 300}},
        {{250, 380, 380}, {56, 20, 250, 380}},  // no full-height place: cascades
        {{250, 380, 200}, {100, 50, 250, 350}}, // shortened beside the others
        {{380, 380, 380}, {20, 20, 380, 380}},  // cascaded, kept inside the area
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FreePlace(c.size, 400, 400, occupied, 28), c.expected)
            << c.size.width << "x" << c.size.height;
    }
    EXPECT_EQ(FreePlace({300, 300, 300}, 400, 400, {{0, 0, 400, 400}}, 28),
              (LayoutRect{28, 28, 300, 300}));
}

TEST(WindowLayout, PositionsFromALargerScreenArePulledIn) {
    const struct {
        LayoutRect stored, expected;
    } cases[] = {
        {{1700, 900, 200, 100}, {1166, 590, 200, 100}}, // beyond the right and bottom edges
        {{-50, -20, 200, 100}, {0, 0, 200, 100}},       // above and left of the area
        {{100, 100, 200, 100}, {100, 100, 200, 100}},   // inside: unchanged
        {{500, 500, 2000, 900}, {0, 0, 2000, 900}},     // larger than the area: top-left shows
    };
    for (const auto& c : cases) EXPECT_EQ(PulledInside(c.stored, 1366, 690), c.expected);
}

TEST(NearestFreePlace, MovesAGrownWindowTheLeastThatClearsTheOthers) {
    // A map at the top left, a camera window to its right; the area is 1200 x 700.
    const std::vector<LayoutRect> others = {{0, 0, 500, 500}, {500, 0, 700, 300}};
    const struct {
        LayoutRect grown;
        std::optional<LayoutRect> expected;
    } cases[] = {
        {{600, 350, 400, 300}, LayoutRect{600, 350, 400, 300}}, // already clear: unchanged
        {{450, 320, 400, 300}, LayoutRect{500, 320, 400, 300}}, // off the map by 50 to the right
        {{700, 250, 400, 300}, LayoutRect{700, 300, 400, 300}}, // below the camera window by 50
        {{900, 450, 400, 300}, LayoutRect{800, 400, 400, 300}}, // pulled into the area's corner
        {{100, 100, 400, 400}, LayoutRect{500, 300, 400, 400}}, // the nearest way off both
        {{0, 0, 900, 500}, std::nullopt},                       // no room anywhere
    };
    for (const auto& c : cases) {
        const std::optional<LayoutRect> place = NearestFreePlace(c.grown, 1200, 700, others);
        EXPECT_EQ(place, c.expected) << c.grown.x << "," << c.grown.y;
        if (!place) continue;
        for (const LayoutRect& other : others) EXPECT_FALSE(place->Intersects(other));
    }
}

} // namespace
} // namespace arbolith
