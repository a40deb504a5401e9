#include "compositing/merge_pixels.h"

#include "compositing/merge_row_simd.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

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

// The divisions and the square root of the rule depend on bytes only, so each is worked out
// once, with the same single-precision operations, and looked up per pixel: the same values
// as dividing per pixel, at a fraction of the cost.
struct MergeTables {
    // Object and background shares by mask red and mask green + blue (0 .. 510), side by side
    // so that one look-up finds both.
    struct Shares {
        float object;
        float background;
    } shares[256][511];
    float shadowStrength[256]; // by shadow-mask blue
    float waterFactor[256];    // by background blue
};

const MergeTables& Tables() {
    static const MergeTables* tables = [] {
        auto* t = new MergeTables;
        for (int r = 0; r < 256; ++r) {
            for (int gb = 0; gb < 511; ++gb) {
                const float c = static_cast<float>(r + gb);
                t->shares[r][gb].object = r + gb ? static_cast<float>(r) / c : 0.0f;
                t->shares[r][gb].background = r + gb ? static_cast<float>(gb) / c : 0.0f;
            }
        }
        for (int v = 0; v < 256; ++v) {
            t->shadowStrength[v] = static_cast<float>(255 - v) / 255.0f;
            t->waterFactor[v] = std::sqrt(0.5f + v / 510.0f);
        }
        return t;
    }();
    return *tables;
}

} // namespace

void FillGrey(std::vector<PixelBGR>& row, std::size_t count, std::uint8_t value) {
    row.resize(count);
    std::memset(static_cast<void*>(row.data()), value, count * sizeof(PixelBGR));
}

void MergeState::SizeBuffers(std::size_t count) {
    for (auto* row : {&BackgroundRow, &ObjectsRow, &ObjectsMaskRow, &ShadowMaskRow, &OutputRow})
        FillGrey(*row, count, 0);
    FillGrey(FalseShadowMaskRow, count, 255);
}

void SetUpColours(MergeState& merge, const SceneState& scene) {
    merge.Shadow = ColourToPixel(scene.ShadowColour);
    merge.Haze = ColourToPixel(scene.HazeColour);
    merge.ShadowLightness = scene.ShadowLightness;
    merge.WaterShadows = IsSet(scene.WaterShadows);
}

namespace {

// The row is merged in blocks small enough for their working values to stay in the first-level
// cache.
constexpr std::size_t kBlock = 256;

// What each pixel's mask gives, worked out first: the pixel-to-pixel dependency (black mask
// pixels stand for the last one with red in it) and the table look-ups stay out of the
// arithmetic, which then runs over several pixels at once.
struct BlockShares {
    float objectShare[kBlock];
    float background[kBlock]; // the background's share
    float coverage[kBlock];   // the mask sum as a byte
    float shadow[kBlock];     // the shadow strength, after the water rule
};

PixelBGR ResolveMasks(const MergeRowPixels& row, std::size_t first, std::size_t count,
                      bool waterShadows, PixelBGR remembered, BlockShares& shares) {
    const MergeTables& tables = Tables();
    for (std::size_t j = 0; j < count; ++j) {
        const std::size_t i = first + j;
        const PixelBGR given = row.objectsMask[i];
        const bool black = given.R + given.G + given.B == 0;
        const PixelBGR m = black ? remembered : given;
        remembered = (!black && given.R != 0) ? given : remembered;
        const int gb = m.G + m.B;
        const MergeTables::Shares share = tables.shares[m.R][gb];
        shares.objectShare[j] = share.object;
        shares.background[j] = share.background;
        shares.coverage[j] = static_cast<float>(std::min(m.R + gb, 255));
        const float h =
            row.falseShadowMask[i].B != 0 ? tables.shadowStrength[row.shadowMask[i].B] : 0.0f;
        const float water = waterShadows ? h * tables.waterFactor[row.background[i].B] : 0.0f;
        shares.shadow[j] = m.B != 0 ? water : h;
    }
    return remembered;
}

inline std::uint8_t Channel(std::uint8_t object, std::uint8_t background, float haze, float shade,
                            float objectShare, float coverage, float backgroundShare, float h) {
    const float v = RoundHalfEven(objectShare * (object * coverage + haze * (255.0f - coverage)));
    // v is a whole number from 0 to 65025, for which this is v / 255 without a division.
    const int x = static_cast<int>(v);
    int part = (x + 1 + (x >> 8)) >> 8;
    part = part < 255 ? part : 255;
    return RoundToByte(part + backgroundShare *
                                  (background * shade * h / 25500.0f + background * (1.0f - h)));
}

// Without branches, so that the compiler works on several pixels at a time; built for the wider
// vector units too where the processor has them (the same single-precision operations, so the
// same bytes).
__attribute__((target_clones("avx2", "default"))) void
MergeBlock(const MergeRowPixels& row, std::size_t first, std::size_t count,
           const BlockShares& shares, const MergeColours& colours) {
    const PixelBGR* __restrict bg = row.background + first;
    const PixelBGR* __restrict ob = row.objects + first;
    PixelBGR* __restrict out = row.output + first;
    for (std::size_t j = 0; j < count; ++j) {
        const float share = shares.objectShare[j], coverage = shares.coverage[j];
        const float background = shares.background[j], h = shares.shadow[j];
        out[j].B = Channel(ob[j].B, bg[j].B, colours.hazeB, colours.shadeB, share, coverage,
                           background, h);
        out[j].G = Channel(ob[j].G, bg[j].G, colours.hazeG, colours.shadeG, share, coverage,
                           background, h);
        out[j].R = Channel(ob[j].R, bg[j].R, colours.hazeR, colours.shadeR, share, coverage,
                           background, h);
    }
}

} // namespace

MergeColours ColoursOf(const MergeState& merge) {
    // Shadow colour times lightness per channel: whole numbers below 2^24 stay exact in a float.
    return MergeColours{
        static_cast<float>(merge.Haze.B),       static_cast<float>(merge.Haze.G),
        static_cast<float>(merge.Haze.R),       merge.Shadow.B * merge.ShadowLightness,
        merge.Shadow.G * merge.ShadowLightness, merge.Shadow.R * merge.ShadowLightness};
}

namespace {

PixelBGR MergeRest(const MergeRowPixels& row, std::size_t first, std::size_t count,
                   const MergeState& merge, const MergeColours& colours, PixelBGR remembered) {
    BlockShares shares;
    for (; first < count; first += kBlock) {
        const std::size_t n = std::min(kBlock, count - first);
        remembered = ResolveMasks(row, first, n, merge.WaterShadows, remembered, shares);
        MergeBlock(row, first, n, shares, colours);
    }
    return remembered;
}

} // namespace

PixelBGR MergeRowPortable(const MergeRowPixels& row, std::size_t count, const MergeState& merge,
                          PixelBGR remembered) {
    remembered.R = 1;
    return MergeRest(row, 0, count, merge, ColoursOf(merge), remembered);
}

PixelBGR MergeRow(const MergeRowPixels& row, std::size_t count, const MergeState& merge,
                  PixelBGR remembered) {
    remembered.R = 1;
    const MergeColours colours = ColoursOf(merge);
    std::size_t done = 0;
    if (HasAvx2()) {
        done = count / 8 * 8;
        remembered = MergeEightsAvx2(row, done, colours, merge.WaterShadows, remembered);
    }
    return MergeRest(row, done, count, merge, colours, remembered);
}

PixelBGR RememberedAfter(const PixelBGR* objectsMask, std::size_t pixels, PixelBGR before) {
    for (std::size_t i = pixels; i-- > 0;) {
        if (objectsMask[i].R != 0) return PixelBGR{objectsMask[i].B, objectsMask[i].G, 1};
    }
    before.R = 1;
    return before;
}

void MergePixels(MergeState& merge) {
    const std::size_t count = static_cast<std::size_t>(merge.MergeLastIndex) + 1;
    assert(merge.OutputRow.size() >= count && merge.BackgroundRow.size() >= count &&
           merge.ObjectsRow.size() >= count && merge.ObjectsMaskRow.size() >= count &&
           merge.ShadowMaskRow.size() >= count && merge.FalseShadowMaskRow.size() >= count);
    const MergeRowPixels row{merge.BackgroundRow.data(),      merge.ObjectsRow.data(),
                             merge.ObjectsMaskRow.data(),     merge.ShadowMaskRow.data(),
                             merge.FalseShadowMaskRow.data(), merge.OutputRow.data()};
    merge.RememberedMaskPixel = MergeRow(row, count, merge, merge.RememberedMaskPixel);
}

} // namespace arbolith
