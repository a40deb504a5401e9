#pragma once
// The per-pixel rule eight pixels at a time on processors with AVX2, and the portable form it
// must equal byte for byte. Used by merge_pixels.cpp and by the tests that compare the two.

#include "compositing/merge_pixels.h"

namespace arbolith {

// The merge's colours as the rule uses them.
struct MergeColours {
    float hazeB, hazeG, hazeR;
    float shadeB, shadeG, shadeR; // shadow colour times lightness
};

MergeColours ColoursOf(const MergeState& merge);

// MergeRow without vector instructions beyond what the compiler chooses.
PixelBGR MergeRowPortable(const MergeRowPixels& row, std::size_t count, const MergeState& merge,
                          PixelBGR remembered);

// True when this processor runs MergeEightsAvx2.
bool HasAvx2();

// Merges the first count pixels of the row (count a multiple of 8) from the remembered pixel
// as it stands (no red reset); returns the remembered pixel after them. Reads and writes only
// the count pixels.
PixelBGR MergeEightsAvx2(const MergeRowPixels& row, std::size_t count, const MergeColours& colours,
                         bool waterShadows, PixelBGR remembered);

} // namespace arbolith
