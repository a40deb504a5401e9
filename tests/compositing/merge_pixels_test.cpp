#include "compositing/merge_pixels.h"
#include "compositing/merge_row_simd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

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
    const Px bg{40, 81, 120}; // B, G, R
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
        {"fogged object",
         {0, 0, 128},
         kNoShadow,
         kNoShadow,
         true,
         {(10 * 128 + 220 * 127) / 255, (100 * 128 + 210 * 127) / 255,
          (230 * 128 + 200 * 127) / 255}},
        {"water without water shadows", {255, 0, 0}, {0, 0, 0}, kNoShadow, false, bg},
        // h = sqrt(0.5 + 40 / 510) = 0.7605...; keep = Bg * (1 - h / 2).
        {"water with water shadows", {255, 0, 0}, {0, 0, 0}, kNoShadow, true, {25, 50, 74}},
        {"false-shadow mask forbids shadow", {0, 255, 0}, {0, 0, 0}, {0, 0, 0}, true, bg},
        {"half shadow", {0, 255, 0}, {127, 0, 0}, kNoShadow, true, {30, 61, 90}},
        // A black mask with nothing remembered uses (0, 0, 1): almost the haze.
        {"black mask",
         {0, 0, 0},
         kNoShadow,
         kNoShadow,
         true,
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
    MergeState merge =
        OnePixelMerge({0, 0, 0}, {50, 50, 50}, {0, 0, 0}, kNoShadow, kNoShadow, true);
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
    EXPECT_EQ(merge.OutputRow[0].B,
              static_cast<int>(std::nearbyint(1.0f / 101 * (50 * 101 + 220 * 154))) / 255);
}

TEST(MergePixels, ChannelResultsAboveByteRangeSaturate) {
    MergeState merge =
        OnePixelMerge({250, 250, 250}, {0, 0, 0}, {0, 255, 0}, {0, 0, 0}, kNoShadow, true);
    merge.ShadowLightness = 300; // three times brighter than the background in full shadow
    MergePixels(merge);
    EXPECT_EQ(merge.OutputRow[0], (PixelBGR{255, 255, 255}));
}

} // namespace
} // namespace arbolith

namespace arbolith {
namespace {

// The vector form of the rule must give the portable form's bytes and remembered pixel for
// every row length (whole groups of eight and the pixels after them), black stretches that start
// before a row and span groups, water, and shadow colours times a lightness that is not whole.
TEST(MergeRowVector, EqualsThePortableRule) {
    if (!HasAvx2()) GTEST_SKIP() << "this processor has no AVX2; only the portable rule runs";
    std::uint32_t seed = 99;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::uint8_t>(seed >> 24);
    };
    const auto randomPixel = [&] { return PixelBGR{next(), next(), next()}; };
    for (bool waterShadows : {false, true}) {
        for (float lightness : {0.0f, 50.0f, 37.3f, 300.0f}) {
            MergeState merge;
            SceneState scene;
            scene.HazeColour = Rgb(next(), next(), next());
            scene.ShadowColour = Rgb(next(), next(), next());
            scene.ShadowLightness = lightness;
            scene.WaterShadows = ToFlag(waterShadows);
            SetUpColours(merge, scene);
            for (std::size_t count : {1u, 7u, 8u, 9u, 16u, 23u, 64u, 333u}) {
                SCOPED_TRACE(::testing::Message() << "water " << waterShadows << ", lightness "
                                                  << lightness << ", " << count << " pixels");
                std::vector<PixelBGR> bg(count), ob(count), mask(count), shadow(count),
                    falseShadow(count), vectorOut(count), portableOut(count);
                for (std::size_t i = 0; i < count; ++i) {
                    bg[i] = randomPixel();
                    ob[i] = randomPixel();
                    shadow[i] = randomPixel();
                    falseShadow[i] = PixelBGR{static_cast<std::uint8_t>(next() & 1), 0, 0};
                    const std::uint8_t kind = next() % 6;
                    mask[i] = kind < 2    ? PixelBGR{}
                              : kind == 2 ? PixelBGR{0, 0, next()}
                              : kind == 3 ? PixelBGR{next(), 0, 0}
                              : kind == 4 ? PixelBGR{0, next(), 0}
                                          : randomPixel();
                }
                if (count > 20) std::fill(mask.begin() + 3, mask.begin() + 19, PixelBGR{});
                const PixelBGR before{next(), next(), next()};
                const PixelBGR vectorAfter =
                    MergeRow({bg.data(), ob.data(), mask.data(), shadow.data(), falseShadow.data(),
                              vectorOut.data()},
                             count, merge, before);
                const PixelBGR portableAfter =
                    MergeRowPortable({bg.data(), ob.data(), mask.data(), shadow.data(),
                                      falseShadow.data(), portableOut.data()},
                                     count, merge, before);
                EXPECT_EQ(vectorOut, portableOut);
                EXPECT_EQ(vectorAfter, portableAfter);
            }
        }
    }
}

} // namespace
} // namespace arbolith
