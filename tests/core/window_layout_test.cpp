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
