/*
 * Builds the merge preview: the viewport in percent becomes a sampling origin, each pass file is
 * sampled every zoom pixels into a 96 x 64 buffer, and MergePixels combines the buffers.
 * LoadImages learns the image size from the background (a bitmap through the picture loader, or
 * the -R0 pass), sizes the viewport and buffers, reads the passes on threads, then reports each
 * failure in a fixed order on the calling thread. MergeLastIndex links loading and preview: 0
 * forces a reload, 6143 means the buffers hold the current thumbnails.
 */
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
#include <functional>
#include <thread>

namespace arbolith {

namespace {

// 6143, the last buffer index; MergeLastIndex set to it marks the thumbnails as loaded.
constexpr int kPreviewIndex = kThumbnailPixels - 1;

// std::nearbyint in the default rounding mode sends halves to even, e.g. 2.5 to 2 and 3.5 to 4.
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

// Width is zoom * 96 pixels as a percent of the image: zoom 2 on a 960-wide image gives 2 * 100 *
// 96 / 960 = 20.
int SizeViewport(Viewport& v, int zoom, int imageWidth, int imageHeight) {
    const auto size = [&](int z) {
        v.Width = z * 100.0 * kThumbnailWidth / imageWidth;
        v.Height = z * 100.0 * kThumbnailHeight / imageHeight;
    };
    // With no known size the viewport is left alone and the zoom returned unchanged.
    if (imageWidth <= 0 || imageHeight <= 0) return zoom;
    size(zoom);
    // If zoom 1 is still over 100 (an image under 96 x 64), it is kept and Sample repeats the last
    // column or row.
    if (v.Width > 100 || v.Height > 100) {
        zoom = 1;
        size(zoom);
    }
    ClampViewport(v);
    return zoom;
}

ThumbnailOrigin OriginOf(const Viewport& v, int zoom, int imageWidth, int imageHeight) {
    ThumbnailOrigin o;
    // Percent back to pixels, e.g. Left 25 on a 1000-wide image gives column 250.
    o.LeftStart = RoundHalfEven(v.Left * imageWidth / 100);
    o.RowStart = RoundHalfEven(v.Top * imageHeight / 100);
    // The last sampled column is LeftStart + zoom * 95, so capping at width - zoom * 96 keeps it
    // inside: zoom 2, width 1000 caps at 808 and ends at 998. An image narrower than zoom * 96
    // gives 0 and Sample clamps instead.
    o.LeftStart = std::max(0, std::min(o.LeftStart, imageWidth - zoom * kThumbnailWidth));
    o.RowStart = std::max(0, std::min(o.RowStart, imageHeight - zoom * kThumbnailHeight));
    return o;
}

namespace {

// One pass sampled into its thumbnail, without a word to the user: the passes are read side by
// side on threads and reported in order afterwards.
struct ThumbnailRead {
    enum class Status { Ok, DifferentSize, Unreadable, Truncated } status = Status::Ok;
    int width = 0;
    int height = 0;
};

ThumbnailRead ReadThumbnail(const std::string& path, std::vector<PixelBGR>& buffer,
                            ThumbnailOrigin origin, int zoom, int knownWidth, int knownHeight) {
    ThumbnailRead read;
    std::ifstream file(path, std::ios::binary);
    std::int16_t width = 0, height = 0;
    std::uint8_t descriptor = 0;
    if (file) GetFileImageSize(file, width, height, descriptor);
    read.width = width;
    read.height = height;
    // knownWidth 0 means no size is known yet, so any size is accepted; a mismatch is refused
    // before any pixel is read.
    if (knownWidth != 0 && (width != knownWidth || height != knownHeight)) {
        read.status = ThumbnailRead::Status::DifferentSize;
        return read;
    }
    if (width <= 0 || height <= 0) {
        read.status = ThumbnailRead::Status::Unreadable;
        return read;
    }
    // Only the sampled rows are read, each as one block.
    const std::streamoff pixelStart = file.tellg();
    std::vector<PixelBGR> row(static_cast<std::size_t>(width));
    for (int i = 0; i < kThumbnailHeight; ++i) {
        const int y = Sample(origin.RowStart, i, zoom, height);
        // Rows are 3 bytes a pixel with no padding, e.g. row 10 of a 200-wide image starts 6000
        // bytes after pixelStart.
        file.seekg(pixelStart + static_cast<std::streamoff>(y) * width * 3);
        if (!ReadPixelRow(file, row.data(), width)) {
            read.status = ThumbnailRead::Status::Truncated;
            return read;
        }
        for (int j = 0; j < kThumbnailWidth; ++j)
            buffer[static_cast<std::size_t>(i * kThumbnailWidth + j)] =
                row[static_cast<std::size_t>(Sample(origin.LeftStart, j, zoom, width))];
    }
    return read;
}

// Says what went wrong with a pass, as loading it one by one would have.
bool ReportThumbnail(const std::string& path, const ThumbnailRead& read,
                     ThumbnailSettings& settings, Ui& ui) {
    ui.ShowProgress(0, "Loading Thumbnail...", false);
    ui.HideProgress();
    switch (read.status) {
    case ThumbnailRead::Status::Ok:
        // Only the first readable pass sets the size; later ones were already checked against it.
        if (settings.ImageWidth == 0) {
            settings.ImageWidth = read.width;
            settings.ImageHeight = read.height;
        }
        return true;
    case ThumbnailRead::Status::DifferentSize:
        ui.Message("File:\r" + path + "\ris a different size to the Terragen Image",
                   MessageIcon::Exclamation);
        return false;
    case ThumbnailRead::Status::Unreadable:
        ShowErrorReport(ui, ErrorReport{"File not found or not a 24-bit Targa image",
                                        kErrorBadFormat, "LoadImage", path});
        return false;
    case ThumbnailRead::Status::Truncated:
        ShowErrorReport(
            ui, ErrorReport{"Input past end of file", kErrorUnexpectedEnd, "LoadImage", path});
        return false;
    }
    return false;
}

} // namespace

bool LoadImage(const std::string& path, std::vector<PixelBGR>& buffer, ThumbnailOrigin origin,
               int zoom, ThumbnailSettings& settings, Ui& ui) {
    const ThumbnailRead read =
        ReadThumbnail(path, buffer, origin, zoom, settings.ImageWidth, settings.ImageHeight);
    return ReportThumbnail(path, read, settings, ui);
}

bool LoadImages(MergeState& merge, const SceneState& scene, ThumbnailSettings& settings,
                PictureLoader* loader, Ui& ui) {
    // Reset first so every early return leaves the buffers marked for reload.
    merge.MergeLastIndex = 0;
    // A negative zoom is taken by its magnitude, and 0 as 1.
    settings.Zoom = std::abs(settings.Zoom);
    if (settings.Zoom == 0) settings.Zoom = 1;

    // The background's size decides everything else.
    LoadedPicture loaded;
    // A reference into loaded, so it sees the picture assigned to loaded below.
    const PictureRaster& bitmap = loaded.Picture;
    int width = 0, height = 0;
    const bool useBitmap = settings.Options.UseBitmapBackground;
    if (useBitmap) {
        const std::string path = BitmapBackgroundFileName(scene);
        if (loader) loaded = loader->Load(path);
        // No loader or an unfinished load: a missing file is told apart from one that failed to
        // load, whose description is used when the loader gave one.
        if (!loader || !loaded.Done()) {
            const bool missing = !std::filesystem::exists(path);
            const std::string error = loaded.Error ? loaded.Error->description : "";
            ShowErrorReport(ui,
                            ErrorReport{missing ? "File not found" : error,
                                        missing ? ENOENT : kErrorBadFormat, "LoadImages", path});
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
    // A missing or unreadable -R0 leaves both sizes at 0 and ends here, with MergeLastIndex still
    // 0.
    if (width <= 0 || height <= 0) {
        ui.Message("Error loading Terragen Image", MessageIcon::None);
        return false;
    }
    settings.ImageWidth = width;
    settings.ImageHeight = height;
    settings.Zoom = SizeViewport(settings.View, settings.Zoom, width, height);
    // Sized before any thread starts, so each thread only writes into its own existing buffer; a
    // false-shadow mask that is not read keeps its fill that lets every pixel take shadow.
    merge.SizeBuffers(kThumbnailPixels);
    // Set before the passes are read, so a failed pass still leaves a preview to merge.
    merge.MergeLastIndex = kPreviewIndex;
    const int zoom = settings.Zoom;
    const ThumbnailOrigin origin = OriginOf(settings.View, zoom, width, height);

    // A pass that cannot be read is reported and the others are still loaded: the preview
    // shows what the buffers hold.
    // The passes are read side by side, one thread each (unless the merge is held to one
    // thread), and reported in order.
    struct Load {
        const char* tag;
        std::vector<PixelBGR>* buffer;
        ThumbnailRead read;
    };
    std::vector<Load> loads;
    // With a bitmap background -R0 is skipped; its buffer is filled from the bitmap after the
    // reads.
    if (!useBitmap) loads.push_back({"-R0", &merge.BackgroundRow, {}});
    loads.push_back({"-R1", &merge.ObjectsRow, {}});
    loads.push_back({"-R2", &merge.ObjectsMaskRow, {}});
    loads.push_back({"-R3", &merge.ShadowMaskRow, {}});
    if (settings.Options.IncludeFalseShadows)
        loads.push_back({"-R4", &merge.FalseShadowMaskRow, {}});
    // Each call writes only its own Load and buffer and never touches the UI, so threads share
    // nothing writable and messages come later in list order.
    const auto read = [&scene, origin, zoom, width, height](Load& load) {
        load.read = ReadThumbnail(PassFileName(scene, load.tag, -1), *load.buffer, origin, zoom,
                                  width, height);
    };
    // One merge thread keeps all reading on the calling thread.
    if (MergeThreadCount(settings.Options) == 1) {
        for (Load& load : loads) read(load);
    } else {
        std::vector<std::thread> threads;
        for (Load& load : loads) threads.emplace_back(read, std::ref(load));
        for (std::thread& thread : threads) thread.join();
    }
    bool complete = true;
    for (const Load& load : loads) {
        if (!ReportThumbnail(PassFileName(scene, load.tag, -1), load.read, settings, ui))
            complete = false;
    }
    if (useBitmap) {
        // The bitmap is sampled by (column, row) with the same clamping as the passes.
        for (int i = 0; i < kThumbnailHeight; ++i)
            for (int j = 0; j < kThumbnailWidth; ++j)
                merge.BackgroundRow[static_cast<std::size_t>(i * kThumbnailWidth + j)] =
                    ColourToPixel(bitmap.at(Sample(origin.LeftStart, j, zoom, width),
                                            Sample(origin.RowStart, i, zoom, height)));
    }
    return complete;
}

bool CreatePreview(MergeState& merge, const SceneState& scene, ThumbnailSettings& settings,
                   PictureLoader* loader, Ui& ui) {
    SetUpColours(merge, scene);
    merge.IncludeFalseShadows = settings.Options.IncludeFalseShadows;
    ui.ShowProgress(0, "Creating Preview...", false);
    bool complete = true;
    // Loads only when the buffers are not marked as holding the current thumbnails.
    if (merge.MergeLastIndex != kPreviewIndex)
        complete = LoadImages(merge, scene, settings, loader, ui);
    // Still 0 after loading means the background size was not found, so there is nothing to merge.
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
