/*
 * Draws the terrain shading that the image map is painted over, and combines it with the paint for
 * the window and for exported files. ShadeTerrain starts from an all-black picture and writes
 * TerrainShade for each terrain point, flipping rows so that terrain y grows upward in the
 * picture. ShadedUnderPaint lays the painted pixels over a copy of the shading, and PictureForFile
 * then blackens non-grey shading under the unpainted ones. ErasePaintAt uses the same row flip, so
 * paint and shading stay aligned.
 */
#include "placement/image_map_shading.h"

#include "terrain/elevation.h"

#include <cmath>

namespace arbolith {

namespace {

// With TerrainPointsY 200, y 0 lands on row 199 and y 199 on row 0; rows past the picture are
// dropped by the callers' Contains checks.
int PictureRow(const SceneState& scene, int y) { return scene.TerrainPointsY - 1 - y; }

// Black counts as grey here, as does every shade of the altitude ramp; dark blue water and
// flat-terrain red do not.
bool IsGrey(Colour c) { return RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c); }

} // namespace

Colour TerrainShade(const SceneState& scene, int x, int y) {
    // Equal altitudes would divide by zero below, so a flat terrain is shown red instead.
    if (scene.MaxAltitude == scene.MinAltitude) return Rgb(255, 0, 0);
    const float h = CalcElevation(scene, static_cast<float>(x), static_cast<float>(y), false);
    if (scene.Waterlevel >= h) return Rgb(0, 0, 64);
    // With MinAltitude 0, MaxAltitude 1000 and h 250: 250 * 255 / 1000 = 63.75, which rounds to
    // 64.
    const double d = std::nearbyint((static_cast<double>(h) - scene.MinAltitude) * 255 /
                                    (static_cast<double>(scene.MaxAltitude) - scene.MinAltitude));
    // Heights outside MinAltitude..MaxAltitude would give values below 0 or above 255, so the
    // result is clamped to that range.
    const int grey = d < 0 ? 0 : d > 255 ? 255 : static_cast<int>(d);
    return Rgb(grey, grey, grey);
}

ImageMapPicture ShadeTerrain(const SceneState& scene) {
    ImageMapPicture shading;
    // Every pixel is overwritten first, so none stays unpainted, and pixels that no terrain point
    // reaches stay black.
    shading.Pixels.assign(shading.Pixels.size(), Rgb(0, 0, 0));
    for (int x = 0; x < scene.TerrainPointsX; ++x) {
        for (int y = 0; y < scene.TerrainPointsY; ++y) {
            const int row = PictureRow(scene, y);
            if (ImageMapPicture::Contains(x, row)) shading.set(x, row, TerrainShade(scene, x, y));
        }
    }
    return shading;
}

ImageMapPicture ShadedUnderPaint(const ImageMapPicture& shading, const ImageMapPicture& paint) {
    ImageMapPicture shown = shading;
    for (std::size_t i = 0; i < shown.Pixels.size(); ++i)
        if (paint.Pixels[i] != kUnpainted) shown.Pixels[i] = paint.Pixels[i];
    return shown;
}

ImageMapPicture PictureForFile(const ImageMapPicture& shading, const ImageMapPicture& paint) {
    ImageMapPicture file = ShadedUnderPaint(shading, paint);
    for (std::size_t i = 0; i < file.Pixels.size(); ++i)
        if (paint.Pixels[i] == kUnpainted && !IsGrey(file.Pixels[i])) file.Pixels[i] = Rgb(0, 0, 0);
    return file;
}

void ErasePaintAt(const SceneState& scene, ImageMapPicture& paint, int x, int y) {
    const int row = PictureRow(scene, y);
    if (ImageMapPicture::Contains(x, row)) paint.set(x, row, kUnpainted);
}

} // namespace arbolith
