#include "compositing/merge_pixels.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace arbolith {

namespace {

// Round half to even for |value| < 2^22: adding and taking away 1.5 * 2^23 leaves the float
// rounded in the default rounding mode (to nearest, ties to even). A library call per channel
// would cost more than the rest of the pixel.
inline float RoundHalfEven(float value) {
    constexpr float kMagic = 12582912.0f;
    const float shifted = value + kMagic; // not folded away: float addition is not associative
    return shifted - kMagic;
}

// Written as selects so that the compiler uses min/max instructions rather than branches.
inline std::uint8_t RoundToByte(float value) {
    float r = RoundHalfEven(value);
    r = r > 0.0f ? r : 0.0f;
    r = r < 255.0f ? r : 255.0f;
    return static_cast<std::uint8_t>(static_cast<int>(r));
}

} // namespace

void MergeState::SizeBuffers(std::size_t count) {
    for (auto* row : {&BackgroundRow, &ObjectsRow, &ObjectsMaskRow, &ShadowMaskRow, &OutputRow})
        row->assign(count, PixelBGR{});
    FalseShadowMaskRow.assign(count, PixelBGR{255, 255, 255});
}

void SetUpColours(MergeState& merge, const SceneState& scene) {
    merge.Shadow = ColourToPixel(scene.ShadowColour);
    merge.Haze = ColourToPixel(scene.HazeColour);
    merge.ShadowLightness = scene.ShadowLightness;
    merge.WaterShadows = IsSet(scene.WaterShadows);
}

void MergePixels(MergeState& merge) {
    const std::size_t count = static_cast<std::size_t>(merge.MergeLastIndex) + 1;
    assert(merge.OutputRow.size() >= count && merge.BackgroundRow.size() >= count &&
           merge.ObjectsRow.size() >= count && merge.ObjectsMaskRow.size() >= count &&
           merge.ShadowMaskRow.size() >= count && merge.FalseShadowMaskRow.size() >= count);
    merge.RememberedMaskPixel.R = 1;
    PixelBGR remembered = merge.RememberedMaskPixel;
    const float hazeB = merge.Haze.B, hazeG = merge.Haze.G, hazeR = merge.Haze.R;
    // Shadow colour times lightness per channel: whole numbers below 2^24 stay exact in a float.
    const float shadeB = merge.Shadow.B * merge.ShadowLightness;
    const float shadeG = merge.Shadow.G * merge.ShadowLightness;
    const float shadeR = merge.Shadow.R * merge.ShadowLightness;
    const bool waterShadows = merge.WaterShadows;

    const PixelBGR* bg = merge.BackgroundRow.data();
    const PixelBGR* ob = merge.ObjectsRow.data();
    const PixelBGR* mask = merge.ObjectsMaskRow.data();
    const PixelBGR* shadow = merge.ShadowMaskRow.data();
    const PixelBGR* falseShadow = merge.FalseShadowMaskRow.data();
    PixelBGR* out = merge.OutputRow.data();

    for (std::size_t i = 0; i < count; ++i) {
        PixelBGR m = mask[i];
        int sum = m.R + m.G + m.B;
        if (sum == 0) {
            m = remembered;
            sum = m.R + m.G + m.B;
        } else if (m.R != 0) {
            remembered = m;
        }
        const float c = static_cast<float>(sum);
        const float cb = static_cast<float>(std::min(sum, 255));
        float h = 0;
        if (falseShadow[i].B != 0) h = static_cast<float>(255 - shadow[i].B) / 255.0f;
        const float objectShare = static_cast<float>(m.R) / c;

        const PixelBGR o = ob[i];
        const auto objectPart = [&](std::uint8_t object, float haze) {
            const float v = RoundHalfEven(objectShare * (object * cb + haze * (255.0f - cb)));
            return std::min(static_cast<std::int32_t>(v) / 255, 255);
        };
        const int outB = objectPart(o.B, hazeB);
        const int outG = objectPart(o.G, hazeG);
        const int outR = objectPart(o.R, hazeR);

        const PixelBGR b = bg[i];
        if (m.B != 0) h = waterShadows ? h * std::sqrt(0.5f + b.B / 510.0f) : 0.0f;
        const float backgroundShare = static_cast<float>(m.G + m.B) / c;
        const float keep = 1.0f - h;
        out[i].B = RoundToByte(outB + backgroundShare * (b.B * shadeB * h / 25500.0f + b.B * keep));
        out[i].G = RoundToByte(outG + backgroundShare * (b.G * shadeG * h / 25500.0f + b.G * keep));
        out[i].R = RoundToByte(outR + backgroundShare * (b.R * shadeR * h / 25500.0f + b.R * keep));
    }
    merge.RememberedMaskPixel = remembered;
}

} // namespace arbolith
