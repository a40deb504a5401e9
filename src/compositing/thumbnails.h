#pragma once
// The merge preview: a 96 x 64 window into the passes, its place and zoom over the image, and
// the loading of the thumbnails into the merge buffers.

#include "compositing/merge_files.h"

namespace arbolith {

constexpr int kThumbnailWidth = 96;
constexpr int kThumbnailHeight = 64;
constexpr int kThumbnailPixels = kThumbnailWidth * kThumbnailHeight; // 6144

// The part of the image the thumbnails show, in percent of the image's width and height.
struct Viewport {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
};

// Keeps the viewport inside 0..100 in both directions.
void ClampViewport(Viewport& viewport);
// Centres the viewport on a point given in percent, then clamps.
void CentreViewport(Viewport& viewport, double x, double y);
// Sizes the viewport for zoom (one sampled pixel every zoom pixels); a zoom that would show
// more than the whole image falls back to 1. Clamps, and returns the zoom in use.
int SizeViewport(Viewport& viewport, int zoom, int imageWidth, int imageHeight);

// Where sampling starts in the image: column and row (in the file's row order).
struct ThumbnailOrigin {
    int LeftStart = 0;
    int RowStart = 0;
};
// From the viewport; an origin whose sampling would run past the image's right or bottom edge
// by rounding is moved back to fit.
ThumbnailOrigin OriginOf(const Viewport& viewport, int zoom, int imageWidth, int imageHeight);

// What the Merge Images window holds for a preview.
struct ThumbnailSettings {
    int Zoom = 1;       // shown as the zoom label
    Viewport View;      // the viewport shape
    int ImageWidth = 0; // the width and height labels; 0 until an image was read
    int ImageHeight = 0;
    MergeOptions Options;
};

// Samples one Targa pass into buffer (6144 pixels). A file whose size differs from the known
// image size is refused with a warning. False when nothing was loaded.
bool LoadImage(const std::string& path, std::vector<PixelBGR>& buffer, ThumbnailOrigin origin,
               int zoom, ThumbnailSettings& settings, Ui& ui);

// Loads every thumbnail for the settings; MergeLastIndex becomes 6143 once the background's size
// is known and 0 when it could not be read. A pass that cannot be read is reported once and the
// other passes are still loaded. False when any pass failed.
// Zoom and image size in settings are updated.
bool LoadImages(MergeState& merge, const SceneState& scene, ThumbnailSettings& settings,
                PictureLoader* loader, Ui& ui);

// The preview: reloads the thumbnails when MergeLastIndex says so and merges them into
// OutputRow (thumbnail pixel (column j, row i) at index i * 96 + j). After a pass failed to
// load, the preview shows what the buffers hold and MergeLastIndex is left at 0 so that the
// next preview reads the passes again. False when there is nothing to show.
bool CreatePreview(MergeState& merge, const SceneState& scene, ThumbnailSettings& settings,
                   PictureLoader* loader, Ui& ui);

} // namespace arbolith
