#include "compositing/merge_pixels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arbolith {
namespace {

struct Px {
    int b, g, r;
    operator PixelBGR() const {
        return PixelBGR{static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g),
                        static_cast<std::uint8_t>(r)};
    }
};

constexpr Px kNoShadow{255, 255, 255};

MergeState OnePixelMerge(Px bg, Px ob, Px mask, Px shadow, Px falseShadow, bool waterShadows) {
    SceneState scene;
    scene.HazeColour = Rgb(200, 210, 220);
    scene.ShadowColour = Rgb(255, 255, 255);
    scene.ShadowLightness = 50;
    scene.WaterShadows = ToFlag(waterShadows);
    MergeState merge;
    merge.SizeBuffers(1);
    merge.MergeLastIndex = 0;
    SetUpColours(merge, scene);
    merge.BackgroundRow[0] = bg;
    merge.ObjectsRow[0] = ob;
    merge.ObjectsMaskRow[0] = mask;
    merge.ShadowMaskRow[0] = shadow;
    merge.FalseShadowMaskRow[0] = falseShadow;
    return merge;
}

TEST(MergePixels, PixelRuleCases) {
    const Px bg{40, 81, 120};  // B, G, R
    const Px ob{10, 100, 230};
    // Haze (R 200, G 210, B 220); shadow white at 50 %.
    struct Case {
        const char* what;
        Px mask, shadow, falseShadow;
        bool waterShadows;
        Px expected;
    } cases[] = {
        {"pure red: the object", {0, 0, 255}, {0, 0, 0}, kNoShadow, true, ob},
        {"pure green, no shadow: the background", {0, 255, 0}, kNoShadow, kNoShadow, true, bg},
        // Halved with half to even: 81 / 2 = 40.5 -> 40.
        {"pure green, full shadow", {0, 255, 0}, {0, 0, 0}, kNoShadow, true, {20, 40, 60}},
        {"fogged object", {0, 0, 128}, kNoShadow, kNoShadow, true,
         {(10 * 128 + 220 * 127) / 255, (100 * 128 + 210 * 127) / 255, (230 * 128 + 200 * 127) / 255}},
        {"water without water shadows", {255, 0, 0}, {0, 0, 0}, kNoShadow, false, bg},
        // h = sqrt(0.5 + 40 / 510) = 0.7605...; keep = Bg * (1 - h / 2).
        {"water with water shadows", {255, 0, 0}, {0, 0, 0}, kNoShadow, true, {25, 50, 74}},
        {"false-shadow mask forbids shadow", {0, 255, 0}, {0, 0, 0}, {0, 0, 0}, true, bg},
        {"half shadow", {0, 255, 0}, {127, 0, 0}, kNoShadow, true, {30, 61, 90}},
        // A black mask with nothing remembered uses (0, 0, 1): almost the haze.
        {"black mask", {0, 0, 0}, kNoShadow, kNoShadow, true,
         {(10 + 254 * 220) / 255, (100 + 254 * 210) / 255, (230 + 254 * 200) / 255}},
        // Mask bytes summing above 255 saturate instead of failing: a third of the object at
        // full strength (10 * 85 / 255 = 3 ...) plus two thirds of the background, rounded.
        {"mask sum above 255", {200, 200, 200}, kNoShadow, kNoShadow, true, {30, 87, 156}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MergeState merge = OnePixelMerge(bg, ob, c.mask, c.shadow, c.falseShadow, c.waterShadows);
        MergePixels(merge);
        const PixelBGR out = merge.OutputRow[0];
        EXPECT_EQ(out.B, c.expected.b);
        EXPECT_EQ(out.G, c.expected.g);
        EXPECT_EQ(out.R, c.expected.r);
    }
}

TEST(MergePixels, BlackMaskPixelsUseTheLastObjectPixelAcrossRows) {
    MergeState merge = OnePixelMerge({0, 0, 0}, {50, 50, 50}, {0, 0, 0}, kNoShadow, kNoShadow, true);
    merge.SizeBuffers(3);
    merge.MergeLastIndex = 2;
    for (int i = 0; i < 3; ++i) merge.ObjectsRow[i] = PixelBGR{50, 50, 50};
    merge.ObjectsMaskRow[0] = PixelBGR{0, 100, 100}; // half object, half terrain
    MergePixels(merge);
    // The black pixels behind it repeat it: half object, half (black) background.
    EXPECT_EQ(merge.OutputRow[1], merge.OutputRow[0]);
    EXPECT_EQ(merge.OutputRow[2], merge.OutputRow[0]);
    EXPECT_EQ(merge.RememberedMaskPixel, (PixelBGR{0, 100, 100}));
    // The next row starts from it with red set to 1: mostly terrain, hardly any object.
    for (auto& m : merge.ObjectsMaskRow) m = PixelBGR{};
    MergePixels(merge);
    EXPECT_EQ(merge.RememberedMaskPixel, (PixelBGR{0, 100, 1}));
    // object share 1/101 of (50 * 101 + haze * 154), background share 100/101 of black.
    EXPECT_EQ(merge.OutputRow[0].B, static_cast<int>(std::nearbyint(1.0f / 101 * (50 * 101 + 220 * 154))) / 255);
}

TEST(MergePixels, ChannelResultsAboveByteRangeSaturate) {
    MergeState merge = OnePixelMerge({250, 250, 250}, {0, 0, 0}, {0, 255, 0}, {0, 0, 0}, kNoShadow, true);
    merge.ShadowLightness = 300; // three times brighter than the background in full shadow
    MergePixels(merge);
    EXPECT_EQ(merge.OutputRow[0], (PixelBGR{255, 255, 255}));
}

} // namespace
} // namespace arbolith
