/*
 * Renders the overhead terrain map and builds the key that tells whether a rendered map still
 * matches the scene. DrawTerrainMap walks the map's pixels, converts each to terrain coordinates,
 * takes the elevation there, turns height or slope into a grey level and colours a block of the
 * image, tinting samples at or below the water level blue. The contour rule and the block size
 * depend on the zoom and on quick display.
 */
#include "terrain/terrain_map.h"

#include "core/ui.h"
#include "terrain/elevation.h"
#include "terrain/map_view.h"

#include <algorithm>
#include <cmath>

namespace arbolith {

namespace {

int Channel(double value) { return std::clamp(MapRound(value), 0, 255); }

// Grey level of one sample before any contour is cut into it.
struct LevelScale {
    double a = 0;
    double b = 0;
};

// For heights the level runs from 0 at MinAltitude to 255 at MaxAltitude: with altitudes 100 to
// 355 the factor is 1, so a height of 200 gives level 100. A flat terrain gets factor 0, so every
// sample has level 0.
LevelScale ScaleFor(const SceneState& scene, bool useSlope) {
    if (useSlope) return {0, 2.8333333333333335};
    if (scene.MaxAltitude == scene.MinAltitude) return {scene.MinAltitude, 0};
    return {scene.MinAltitude,
            255.0 / (static_cast<double>(scene.MaxAltitude) - scene.MinAltitude)};
}

// A square of side 2 * (width / 2) + 1 centred on the pixel, clipped to the image: width 7 fills 7
// x 7.
void SetBlock(TerrainMapImage& image, int column, int row, int width, Colour colour) {
    const int half = width / 2;
    for (int c = column - half; c <= column + half; ++c)
        for (int r = row - half; r <= row + half; ++r)
            if (TerrainMapImage::Contains(c, r)) image.set(c, r, colour);
}

} // namespace

// Above the water the level is a grey clamped to 0 to 255; at or below it the channels are level,
// level/2 + 64 and level/4 + 192, so level 100 gives 100, 114, 217.
Colour MapSampleColour(float height, float waterlevel, int level) {
    if (height > waterlevel) {
        const int l = std::clamp(level, 0, 255);
        return Rgb(l, l, l);
    }
    return Rgb(Channel(level), Channel(level / 2.0 + 64), Channel(level / 4.0 + 192));
}

// The key changes when the file name, the water level or any byte of the heights changes.
TerrainShadingKey ShadingKeyOf(const SceneState& scene) {
    TerrainShadingKey key;
    key.TerrainFile = scene.TerrainFile;
    key.Waterlevel = scene.Waterlevel;
    // FNV-1a over the heights' bytes: 266 KB, well under a millisecond.
    std::uint64_t hash = 14695981039346656037ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(scene.Terrain.data());
    const std::size_t count =
        sizeof(float) * static_cast<std::size_t>(TerrainGrid::kSize) * TerrainGrid::kSize;
    for (std::size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    key.Heights = hash;
    return key;
}

bool DrawTerrainMap(const SceneState& scene, const TerrainMapOptions& options,
                    TerrainMapImage& image, Ui& ui) {
    image.Clear();
    // Without a terrain file the image stays cleared and no progress is shown.
    if (scene.TerrainFile.empty()) return false;
    ui.ShowProgress(0, "Generating Terrain Map ...", false);
    const LevelScale scale = ScaleFor(scene, options.UseSlope);
    // Quick display samples every eighth pixel and fills 7 x 7 blocks around each sample; its
    // contour value 255 can never equal level % 10, so it draws no contour lines.
    const int step = options.QuickDisplay ? 8 : 1;
    const int width = options.QuickDisplay ? 7 : 1;
    const int contour = options.QuickDisplay ? 255 : 9;
    const bool contours = scene.MapZoom >= 2;
    ProgressThrottle throttle;
    // The throttle is consulted only every eighth column, so the quick display's step of 8 still
    // checks it each column.
    for (int px = 0; px <= kMapLastPixel; px += step) {
        if (px % 8 == 0 && throttle.ShouldUpdate(px * 100 / kMapLastPixel))
            ui.ShowProgress(px * 100 / kMapLastPixel, "", false);
        const float x = MapToTerrainX(scene, px);
        for (int py = 0; py <= kMapLastPixel; py += step) {
            const float y = MapToTerrainY(scene, py);
            const float h = CalcElevation(scene, x, y, true);
            int level;
            if (options.UseSlope) {
                const float slope = QuickSlope(scene, MapRound(x), MapRound(y));
                // The slope's square root stretches gentle slopes: 90 gives 255, 22.5 gives 127.5,
                // rounded by MapRound.
                level = MapRound(std::sqrt(slope / 90.0) * 255);
            } else {
                level = MapRound((h - scale.a) * scale.b);
                // A contour line every ten grey levels once zoomed in on the full-detail map.
                if (level % 10 == contour && contours) level = 255 - level;
            }
            // The row is flipped so that map pixel row 0 is drawn at the bottom of the image.
            SetBlock(image, px, kMapLastPixel - py, width,
                     MapSampleColour(h, scene.Waterlevel, level));
        }
    }
    ui.HideProgress();
    return true;
}

} // namespace arbolith
