#pragma once
// The per-pixel compositing rule: objects over the background, faded into the haze with
// distance, and the background darkened where objects cast shadows.

#include "core/scene_state.h"
#include "image/targa_file.h"

#include <cstdint>
#include <vector>

namespace arbolith {

// Working state of the merge and of the thumbnail preview; it lives for the whole run.
struct MergeState {
    std::vector<PixelBGR> BackgroundRow;
    std::vector<PixelBGR> ObjectsRow;
    std::vector<PixelBGR> ObjectsMaskRow;
    std::vector<PixelBGR> ShadowMaskRow;
    std::vector<PixelBGR> FalseShadowMaskRow;
    std::vector<PixelBGR> OutputRow;
    // Last index MergePixels processes; 0 means the thumbnails must be reloaded.
    std::int32_t MergeLastIndex = 0;
    bool IncludeFalseShadows = false;
    // The last objects-mask pixel with red in it; stands in for black mask pixels.
    PixelBGR RememberedMaskPixel;

    // Set by SetUpColours.
    PixelBGR Shadow;
    PixelBGR Haze;
    float ShadowLightness = 0; // percent
    bool WaterShadows = false;

    // Sizes every buffer to count pixels; the false-shadow mask is filled so that every pixel
    // may take shadow.
    void SizeBuffers(std::size_t count);
};

// Makes row count pixels long, every byte of every pixel set to value (0 black, 255 white): one
// fill of the bytes rather than a copy a pixel.
void FillGrey(std::vector<PixelBGR>& row, std::size_t count, std::uint8_t value);

// Takes the shadow and haze colours, the shadow lightness and the water rule from the scene.
void SetUpColours(MergeState& merge, const SceneState& scene);

// Applies the rule to indexes 0 .. MergeLastIndex of the buffers, writing OutputRow. Results and
// mask sums above 255 saturate at 255.
void MergePixels(MergeState& merge);

// One row of the rule over plain pixel arrays, for merges that work on many rows at once.
struct MergeRowPixels {
    const PixelBGR* background;
    const PixelBGR* objects;
    const PixelBGR* objectsMask;
    const PixelBGR* shadowMask;
    const PixelBGR* falseShadowMask;
    PixelBGR* output;
};
// Merges count pixels as MergePixels does, starting from the remembered mask pixel (whose red
// byte is set to 1 first); returns the remembered pixel after the row.
PixelBGR MergeRow(const MergeRowPixels& row, std::size_t count, const MergeState& merge,
                  PixelBGR remembered);
// The remembered mask pixel at the start of the row after the given rows: the last mask pixel
// with red in it (its red byte set to 1), else the one before the rows.
PixelBGR RememberedAfter(const PixelBGR* objectsMask, std::size_t pixels, PixelBGR before);

} // namespace arbolith
