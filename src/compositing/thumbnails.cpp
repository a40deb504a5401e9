#include "compositing/thumbnails.h"

#include "core/error_report.h"
#include "core/picture_loader.h"
#include "core/ui.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace arbolith {

namespace {

constexpr int kPreviewIndex = kThumbnailPixels - 1;

int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// The sampled column or row k of the thumbnail, kept inside an image smaller than the window.
int Sample(int start, int k, int zoom, int size) { return std::min(start + k * zoom, size - 1); }

} // namespace

void ClampViewport(Viewport& v) {
    v.Left = std::max(0.0, v.Left);
    v.Top = std::max(0.0, v.Top);
    if (v.Left + v.Width > 100) v.Left = 100 - v.Width;
    if (v.Top + v.Height > 100) v.Top = 100 - v.Height;
}

void CentreViewport(Viewport& v, double x, double y) {
    v.Left = x - v.Width / 2;
    v.Top = y - v.Height / 2;
    ClampViewport(v);
}

int SizeViewport(Viewport& v, int zoom, int imageWidth, int imageHeight) {
    const auto size = [&](int z) {
        v.Width = z * 100.0 * kThumbnailWidth / imageWidth;
        v.Height = z * 100.0 * kThumbnailHeight / imageHeight;
    };
    if (imageWidth <= 0 || imageHeight <= 0) return zoom;
    size(zoom);
    if (v.Width > 100 || v.Height > 100) {
        zoom = 1;
        size(zoom);
    }
    ClampViewport(v);
    return zoom;
}

ThumbnailOrigin OriginOf(const Viewport& v, int zoom, int imageWidth, int imageHeight) {
    ThumbnailOrigin o;
    o.LeftStart = RoundHalfEven(v.Left * imageWidth / 100);
    o.RowStart = RoundHalfEven(v.Top * imageHeight / 100);
    o.LeftStart = std::max(0, std::min(o.LeftStart, imageWidth - zoom * kThumbnailWidth));
    o.RowStart = std::max(0, std::min(o.RowStart, imageHeight - zoom * kThumbnailHeight));
    return o;
}

bool LoadImage(const std::string& path, std::vector<PixelBGR>& buffer, ThumbnailOrigin origin,
               int zoom, ThumbnailSettings& settings, Ui& ui) {
    ui.ShowProgress(0, "Loading Thumbnail...", false);
    std::ifstream file(path, std::ios::binary);
    std::int16_t width = 0, height = 0;
    std::uint8_t descriptor = 0;
    if (file) GetFileImageSize(file, width, height, descriptor);
    if (settings.ImageWidth != 0 &&
        (width != settings.ImageWidth || height != settings.ImageHeight)) {
        ui.HideProgress();
        ui.Message("File:\r" + path + "\ris a different size to the Terragen Image",
                   MessageIcon::Exclamation);
        return false;
    }
    if (width <= 0 || height <= 0) {
        ui.HideProgress();
        ShowErrorReport(ui, ErrorReport{"File not found or not a 24-bit Targa image",
                                        kErrorBadFormat, "LoadImage", path});
        return false;
    }
    if (settings.ImageWidth == 0) {
        settings.ImageWidth = width;
        settings.ImageHeight = height;
    }
    // Only the sampled rows are read, each as one block.
    const std::streamoff pixelStart = file.tellg();
    std::vector<PixelBGR> row(static_cast<std::size_t>(width));
    for (int i = 0; i < kThumbnailHeight; ++i) {
        ui.ShowProgress(i * 100 / (kThumbnailHeight - 1), "", false);
        const int y = Sample(origin.RowStart, i, zoom, height);
        file.seekg(pixelStart + static_cast<std::streamoff>(y) * width * 3);
        if (!ReadPixelRow(file, row.data(), width)) {
            ui.HideProgress();
            ShowErrorReport(ui, ErrorReport{"Input past end of file", kErrorUnexpectedEnd,
                                            "LoadImage", path});
            return false;
        }
        for (int j = 0; j < kThumbnailWidth; ++j)
            buffer[static_cast<std::size_t>(i * kThumbnailWidth + j)] =
                row[static_cast<std::size_t>(Sample(origin.LeftStart, j, zoom, width))];
    }
    ui.HideProgress();
    return true;
}

bool LoadImages(MergeState& merge, const SceneState& scene, ThumbnailSettings& settings,
                PictureLoader* loader, Ui& ui) {
    merge.MergeLastIndex = 0;
    settings.Zoom = std::abs(settings.Zoom);
    if (settings.Zoom == 0) settings.Zoom = 1;

    // The background's size decides everything else.
    PictureRaster bitmap;
    int width = 0, height = 0;
    const bool useBitmap = settings.Options.UseBitmapBackground;
    if (useBitmap) {
        const std::string path = BitmapBackgroundFileName(scene);
        std::string error;
        if (!loader || !loader->Load(path, bitmap, error)) {
            const bool missing = !std::filesystem::exists(path);
            ShowErrorReport(ui, ErrorReport{missing ? "File not found" : error,
                                            missing ? ENOENT : kErrorBadFormat, "LoadImages",
                                            path});
            return false;
        }
        width = bitmap.Width;
        height = bitmap.Height;
    } else {
        std::ifstream file(PassFileName(scene, "-R0", -1), std::ios::binary);
        std::int16_t w = 0, h = 0;
        std::uint8_t descriptor = 0;
        if (file) GetFileImageSize(file, w, h, descriptor);
        width = w;
        height = h;
    }
    if (width <= 0 || height <= 0) {
        ui.Message("Error loading Terragen Image", MessageIcon::None);
        return false;
    }
    settings.ImageWidth = width;
    settings.ImageHeight = height;
    settings.Zoom = SizeViewport(settings.View, settings.Zoom, width, height);
    merge.SizeBuffers(kThumbnailPixels);
    merge.MergeLastIndex = kPreviewIndex;
    const int zoom = settings.Zoom;
    const ThumbnailOrigin origin = OriginOf(settings.View, zoom, width, height);

    // A pass that cannot be read is reported and the others are still loaded: the preview
    // shows what the buffers hold.
    bool complete = true;
    const auto load = [&](const char* tag, std::vector<PixelBGR>& buffer) {
        if (!LoadImage(PassFileName(scene, tag, -1), buffer, origin, zoom, settings, ui))
            complete = false;
    };
    if (useBitmap) {
        for (int i = 0; i < kThumbnailHeight; ++i)
            for (int j = 0; j < kThumbnailWidth; ++j)
                merge.BackgroundRow[static_cast<std::size_t>(i * kThumbnailWidth + j)] =
                    ColourToPixel(bitmap.at(Sample(origin.LeftStart, j, zoom, width),
                                            Sample(origin.RowStart, i, zoom, height)));
    } else {
        load("-R0", merge.BackgroundRow);
    }
    load("-R1", merge.ObjectsRow);
    load("-R2", merge.ObjectsMaskRow);
    load("-R3", merge.ShadowMaskRow);
    if (settings.Options.IncludeFalseShadows) load("-R4", merge.FalseShadowMaskRow);
    return complete;
}

bool CreatePreview(MergeState& merge, const SceneState& scene, ThumbnailSettings& settings,
                   PictureLoader* loader, Ui& ui) {
    SetUpColours(merge, scene);
    merge.IncludeFalseShadows = settings.Options.IncludeFalseShadows;
    ui.ShowProgress(0, "Creating Preview...", false);
    bool complete = true;
    if (merge.MergeLastIndex != kPreviewIndex)
        complete = LoadImages(merge, scene, settings, loader, ui);
    if (merge.MergeLastIndex == 0) {
        ui.HideProgress();
        return false;
    }
    MergePixels(merge);
    // A pass that could not be read is read again by the next preview, by when it may have
    // been rendered.
    if (!complete) merge.MergeLastIndex = 0;
    ui.HideProgress();
    return true;
}

} // namespace arbolith
