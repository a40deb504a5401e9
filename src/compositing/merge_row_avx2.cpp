#include "compositing/merge_row_simd.h"

// The same single-precision operations as the portable rule, in the same order, lane by lane:
// IEEE division and square root are exact to the last bit on every unit, and products are never
// fused into multiply-adds (FMA is not enabled for these functions), so the bytes are the same.

#if defined(__x86_64__)

#include <immintrin.h>

#define ARBOLITH_AVX2 __attribute__((target("avx2")))

namespace arbolith {

namespace {

struct Lanes {
    __m256i b, g, r; // one pixel per 32-bit lane
};

// Eight pixels from their 24 bytes: pixels 0-3 from bytes 0-15, pixels 4-7 from bytes 8-23, so
// nothing past the eight pixels is read.
ARBOLITH_AVX2 inline __m256i LoadEight(const PixelBGR* pixels) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels);
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 8));
    return _mm256_set_m128i(high, low);
}

// Byte k of pixel j: at 3j + k in the low half, at 4 + 3j + k in the high half.
ARBOLITH_AVX2 inline __m256i Spread(__m256i eight, int k) {
    const __m256i order = _mm256_setr_epi8(
        static_cast<char>(k), -1, -1, -1, static_cast<char>(3 + k), -1, -1, -1,
        static_cast<char>(6 + k), -1, -1, -1, static_cast<char>(9 + k), -1, -1, -1,
        static_cast<char>(4 + k), -1, -1, -1, static_cast<char>(7 + k), -1, -1, -1,
        static_cast<char>(10 + k), -1, -1, -1, static_cast<char>(13 + k), -1, -1, -1);
    return _mm256_shuffle_epi8(eight, order);
}

ARBOLITH_AVX2 inline Lanes Load(const PixelBGR* pixels) {
    const __m256i eight = LoadEight(pixels);
    return {Spread(eight, 0), Spread(eight, 1), Spread(eight, 2)};
}

ARBOLITH_AVX2 inline __m256i BlueOnly(const PixelBGR* pixels) {
    return Spread(LoadEight(pixels), 0);
}

// Eight pixels (byte values in 32-bit lanes) back to their 24 bytes.
ARBOLITH_AVX2 inline void Store(PixelBGR* pixels, __m256i b, __m256i g, __m256i r) {
    const __m256i packed =
        _mm256_or_si256(b, _mm256_or_si256(_mm256_slli_epi32(g, 8), _mm256_slli_epi32(r, 16)));
    const __m256i order = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,
                                           -1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14);
    const __m256i bytes = _mm256_shuffle_epi8(packed, order);
    const __m128i low = _mm256_castsi256_si128(bytes); // bytes 0-11 of the eight pixels
    // Bytes 8-23: the low half's 8-11 in front of the high half's 12-23.
    const __m128i high = _mm_or_si128(_mm256_extracti128_si256(bytes, 1), _mm_srli_si128(low, 8));
    auto* out = reinterpret_cast<std::uint8_t*>(pixels);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), high);
}

ARBOLITH_AVX2 inline std::uint8_t FirstLane(__m256i v) {
    return static_cast<std::uint8_t>(_mm256_cvtsi256_si32(v));
}

ARBOLITH_AVX2 inline __m256 Float(__m256i v) { return _mm256_cvtepi32_ps(v); }

ARBOLITH_AVX2 inline __m256 RoundHalfEven(__m256 v) {
    const __m256 magic = _mm256_set1_ps(12582912.0f);
    return _mm256_sub_ps(_mm256_add_ps(v, magic), magic);
}

// Lane i gets the lane the order names (the blank lanes none), then the larger of the two.
template <int BlankLanes> ARBOLITH_AVX2 inline __m256i MaxWithEarlier(__m256i v, __m256i order) {
    const __m256i earlier = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(v, order),
                                               _mm256_set1_epi32(-1), BlankLanes);
    return _mm256_max_epi32(v, earlier);
}

// Where the black mask pixels of eight take their values from, worked out once for all three
// channels.
struct MaskFill {
    __m256i source;     // lane of the last pixel with red up to each lane, -1 for none
    __m256i fromBefore; // no such lane: the pixel remembered from before
    __m256i last;       // the last such lane of the eight, in every lane
    __m256i hasLast;
    __m256i black;

    // The channel with black pixels filled in; kept becomes the remembered pixel's channel after
    // the eight.
    ARBOLITH_AVX2 __m256i Resolve(__m256i given, __m256i& kept) const {
        const __m256i earlier =
            _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(given, source), kept, fromBefore);
        kept = _mm256_blendv_epi8(kept, _mm256_permutevar8x32_epi32(given, last), hasLast);
        return _mm256_blendv_epi8(given, earlier, black);
    }
};

struct Channel {
    __m256 haze, shade;
};

ARBOLITH_AVX2 inline __m256i MergeChannel(__m256i object, __m256i background, Channel colour,
                                          __m256 objectShare, __m256 coverage,
                                          __m256 backgroundShare, __m256 h) {
    const __m256 full = _mm256_set1_ps(255.0f);
    const __m256 mixed = _mm256_add_ps(_mm256_mul_ps(Float(object), coverage),
                                       _mm256_mul_ps(colour.haze, _mm256_sub_ps(full, coverage)));
    const __m256i x = _mm256_cvttps_epi32(RoundHalfEven(_mm256_mul_ps(objectShare, mixed)));
    // x / 255 for whole x from 0 to 65025, as in the portable rule.
    const __m256i one = _mm256_set1_epi32(1);
    __m256i part =
        _mm256_srai_epi32(_mm256_add_epi32(_mm256_add_epi32(x, one), _mm256_srai_epi32(x, 8)), 8);
    part = _mm256_min_epi32(part, _mm256_set1_epi32(255));
    const __m256 bg = Float(background);
    const __m256 shaded =
        _mm256_div_ps(_mm256_mul_ps(_mm256_mul_ps(bg, colour.shade), h), _mm256_set1_ps(25500.0f));
    const __m256 kept = _mm256_mul_ps(bg, _mm256_sub_ps(_mm256_set1_ps(1.0f), h));
    __m256 result = RoundHalfEven(
        _mm256_add_ps(Float(part), _mm256_mul_ps(backgroundShare, _mm256_add_ps(shaded, kept))));
    result = _mm256_min_ps(_mm256_max_ps(result, _mm256_setzero_ps()), full);
    return _mm256_cvttps_epi32(result);
}

} // namespace

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

ARBOLITH_AVX2 PixelBGR MergeEightsAvx2(const MergeRowPixels& row, std::size_t count,
                                       const MergeColours& colours, bool waterShadows,
                                       PixelBGR remembered) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i none = _mm256_set1_epi32(-1);
    const __m256i laneIndex = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i back1 = _mm256_setr_epi32(0, 0, 1, 2, 3, 4, 5, 6);
    const __m256i back2 = _mm256_setr_epi32(0, 0, 0, 1, 2, 3, 4, 5);
    const __m256i back4 = _mm256_setr_epi32(0, 0, 0, 0, 0, 1, 2, 3);
    const __m256i lastLane = _mm256_set1_epi32(7);
    const Channel blue{_mm256_set1_ps(colours.hazeB), _mm256_set1_ps(colours.shadeB)};
    const Channel green{_mm256_set1_ps(colours.hazeG), _mm256_set1_ps(colours.shadeG)};
    const Channel red{_mm256_set1_ps(colours.hazeR), _mm256_set1_ps(colours.shadeR)};
    __m256i keptB = _mm256_set1_epi32(remembered.B);
    __m256i keptG = _mm256_set1_epi32(remembered.G);
    __m256i keptR = _mm256_set1_epi32(remembered.R);
    for (std::size_t i = 0; i < count; i += 8) {
        // Black mask pixels take the last pixel with red in it: its lane (a running maximum of
        // the lanes with red), else the one remembered from before these eight.
        Lanes m = Load(row.objectsMask + i);
        const __m256i black =
            _mm256_cmpeq_epi32(_mm256_or_si256(m.b, _mm256_or_si256(m.g, m.r)), zero);
        __m256i source = _mm256_blendv_epi8(laneIndex, none, _mm256_cmpeq_epi32(m.r, zero));
        source = MaxWithEarlier<0x01>(source, back1);
        source = MaxWithEarlier<0x03>(source, back2);
        source = MaxWithEarlier<0x0F>(source, back4);
        const __m256i fromBefore = _mm256_cmpgt_epi32(zero, source);
        const __m256i last = _mm256_permutevar8x32_epi32(source, lastLane);
        const __m256i hasLast = _mm256_cmpgt_epi32(last, none);
        const MaskFill fill{source, fromBefore, last, hasLast, black};
        m.b = fill.Resolve(m.b, keptB);
        m.g = fill.Resolve(m.g, keptG);
        m.r = fill.Resolve(m.r, keptR);

        // Shares of object and background by the mask, 0 for a mask summing to 0.
        const __m256i greenBlue = _mm256_add_epi32(m.g, m.b);
        const __m256i sum = _mm256_add_epi32(m.r, greenBlue);
        const __m256 sumIsZero = _mm256_castsi256_ps(_mm256_cmpeq_epi32(sum, zero));
        const __m256 total = Float(sum);
        const __m256 objectShare = _mm256_andnot_ps(sumIsZero, _mm256_div_ps(Float(m.r), total));
        const __m256 backgroundShare =
            _mm256_andnot_ps(sumIsZero, _mm256_div_ps(Float(greenBlue), total));
        const __m256 coverage = Float(_mm256_min_epi32(sum, _mm256_set1_epi32(255)));

        // Shadow strength where the false-shadow mask allows it; on water only with water
        // shadows, scaled by the water's blue.
        const Lanes bg = Load(row.background + i);
        const __m256 noShadowAllowed =
            _mm256_castsi256_ps(_mm256_cmpeq_epi32(BlueOnly(row.falseShadowMask + i), zero));
        const __m256i shadowBlue = BlueOnly(row.shadowMask + i);
        const __m256 strength = _mm256_andnot_ps(
            noShadowAllowed,
            _mm256_div_ps(Float(_mm256_sub_epi32(_mm256_set1_epi32(255), shadowBlue)),
                          _mm256_set1_ps(255.0f)));
        __m256 water = _mm256_setzero_ps();
        if (waterShadows) {
            const __m256 factor = _mm256_sqrt_ps(_mm256_add_ps(
                _mm256_set1_ps(0.5f), _mm256_div_ps(Float(bg.b), _mm256_set1_ps(510.0f))));
            water = _mm256_mul_ps(strength, factor);
        }
        const __m256 notWater = _mm256_castsi256_ps(_mm256_cmpeq_epi32(m.b, zero));
        const __m256 h = _mm256_blendv_ps(water, strength, notWater);

        const Lanes ob = Load(row.objects + i);
        Store(row.output + i,
              MergeChannel(ob.b, bg.b, blue, objectShare, coverage, backgroundShare, h),
              MergeChannel(ob.g, bg.g, green, objectShare, coverage, backgroundShare, h),
              MergeChannel(ob.r, bg.r, red, objectShare, coverage, backgroundShare, h));
    }
    return PixelBGR{FirstLane(keptB), FirstLane(keptG), FirstLane(keptR)};
}

} // namespace arbolith

#else

namespace arbolith {

bool HasAvx2() { return false; }

// Never called: HasAvx2 is false on other processors.
PixelBGR MergeEightsAvx2(const MergeRowPixels&, std::size_t, const MergeColours&, bool,
                         PixelBGR remembered) {
    return remembered;
}

} // namespace arbolith

#endif
