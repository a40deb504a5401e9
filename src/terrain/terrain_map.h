#pragma once
// The terrain map picture: every map pixel coloured by the height or the steepness of the
// ground under it, water tinted blue.

#include "core/scene_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace arbolith {

class Ui;

struct TerrainMapImage {
    static constexpr int kSize = 257;
    static constexpr Colour kBackground = 0x800000; // dark blue

    // Row-major from the top row; colours 0x00BBGGRR.
    std::vector<Colour> Pixels = std::vector<Colour>(kSize * kSize, kBackground);

    Colour at(int column, int row) const { return Pixels[Index(column, row)]; }
    void set(int column, int row, Colour colour) { Pixels[Index(column, row)] = colour; }
    static bool Contains(int column, int row) {
        return column >= 0 && column < kSize && row >= 0 && row < kSize;
    }
    void Clear() { Pixels.assign(Pixels.size(), kBackground); }

  private:
    static std::size_t Index(int column, int row) {
        return static_cast<std::size_t>(row) * kSize + static_cast<std::size_t>(column);
    }
};

struct TerrainMapOptions {
    bool UseSlope = false;    // else colour by altitude
    bool QuickDisplay = true; // every eighth pixel, drawn 7 pixels wide
};

// The colour of one map sample from its grey level l: grey above the water, blue-tinted at or
// below it. Channels are kept within 0..255.
Colour MapSampleColour(float height, float waterlevel, int level);

// What the map's shading depends on besides the view: the terrain file, its heights and the
// water level. Two scenes with the same key shade the same.
struct TerrainShadingKey {
    std::string TerrainFile;
    std::uint64_t Heights = 0; // a hash of every grid height
    float Waterlevel = 0;
    bool operator==(const TerrainShadingKey&) const = default;
};
TerrainShadingKey ShadingKeyOf(const SceneState& scene);

// Repaints the whole picture from the scene's terrain under the map view. Without a terrain
// file the picture is only cleared and false is returned.
bool DrawTerrainMap(const SceneState& scene, const TerrainMapOptions& options,
                    TerrainMapImage& image, Ui& ui);

} // namespace arbolith
