#include "compositing/merge_files.h"

#include "core/error_report.h"
#include "core/paths.h"
#include "core/picture_loader.h"
#include "core/ui.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <algorithm>

namespace arbolith {

namespace {

struct Pass {
    const char* tag;
    const char* sizeMessage; // shown when its size differs from the background's
};
constexpr Pass kObjects{"-R1", "Cannot Open Objects Image"};
constexpr Pass kObjectsMask{"-R2", "Cannot Open Objects Mask Image"};
constexpr Pass kShadowMask{"-R3", "Cannot Open Shadow Mask Image"};
constexpr Pass kFalseShadowMask{"-R4", "Cannot Open False Shadow Mask Image"};
constexpr const char* kBackgroundMessage = "Cannot Open Terragen Image";

bool FrameInRange(int frame) { return frame == -1 || (frame >= 0 && frame <= 9999); }

struct OpenPass {
    std::string path;
    std::ifstream file;
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::vector<PixelBGR>* row = nullptr;

    // A missing, empty or unusable file reads as 0 x 0.
    void Open(std::string name, std::vector<PixelBGR>* into) {
        path = std::move(name);
        row = into;
        file.open(path, std::ios::binary);
        std::uint8_t descriptor = 0;
        if (file) GetFileImageSize(file, width, height, descriptor);
    }
};

class FrameMerge {
  public:
    FrameMerge(MergeState& merge, const SceneState& scene, const MergeOptions& options,
               PictureLoader* loader, Ui& ui)
        : merge_(merge), scene_(scene), options_(options), loader_(loader), ui_(ui) {}

    bool Run(int frame) {
        const std::string finalPath = PassFileName(scene_, "-Final", frame);
        std::error_code ec;
        std::filesystem::remove(finalPath, ec);
        if (!OpenBackground(frame)) return false;
        passes_.clear();
        passes_.reserve(4);
        for (const Pass* pass : PassesToRead()) {
            passes_.push_back({});
            passes_.back().Open(PassFileName(scene_, pass->tag, frame), RowOf(*pass));
            if (passes_.back().width != width_ || passes_.back().height != height_) {
                ui_.Message(pass->sizeMessage, MessageIcon::Exclamation);
                return false;
            }
        }
        return WriteFinal(finalPath, frame);
    }

  private:
    std::vector<const Pass*> PassesToRead() const {
        std::vector<const Pass*> list = {&kObjects, &kObjectsMask, &kShadowMask};
        if (options_.IncludeFalseShadows) list.push_back(&kFalseShadowMask);
        return list;
    }
    std::vector<PixelBGR>* RowOf(const Pass& pass) {
        if (&pass == &kObjects) return &merge_.ObjectsRow;
        if (&pass == &kObjectsMask) return &merge_.ObjectsMaskRow;
        if (&pass == &kShadowMask) return &merge_.ShadowMaskRow;
        return &merge_.FalseShadowMaskRow;
    }

    bool OpenBackground(int frame) {
        if (options_.UseBitmapBackground) {
            const std::string path = BitmapBackgroundFileName(scene_);
            std::string error;
            if (!loader_ || !loader_->Load(path, bitmap_, error)) {
                const bool missing = !std::filesystem::exists(path);
                ShowErrorReport(ui_, ErrorReport{missing ? "File not found" : error,
                                                 missing ? ENOENT : kErrorBadFormat, "MergeFiles",
                                                 path});
                return false;
            }
            if (bitmap_.Width > 32767 || bitmap_.Height > 32767) {
                ui_.Message(kBackgroundMessage, MessageIcon::Exclamation);
                return false;
            }
            width_ = static_cast<std::int16_t>(bitmap_.Width);
            height_ = static_cast<std::int16_t>(bitmap_.Height);
        } else {
            background_.Open(PassFileName(scene_, "-R0", frame), &merge_.BackgroundRow);
            width_ = background_.width;
            height_ = background_.height;
        }
        // Without a background there is nothing to merge onto; an empty final image would look
        // like a result.
        if (width_ <= 0 || height_ <= 0) {
            ui_.Message(kBackgroundMessage, MessageIcon::Exclamation);
            return false;
        }
        return true;
    }

    // Reads the next rows of every pass into the strip buffers, each pass in one block.
    bool ReadStrip(int firstRow, int rows) {
        const std::size_t pixels = static_cast<std::size_t>(rows) * static_cast<std::size_t>(width_);
        if (options_.UseBitmapBackground) {
            PixelBGR* into = merge_.BackgroundRow.data();
            for (int k = firstRow; k < firstRow + rows; ++k) {
                for (int x = 0; x < width_; ++x) *into++ = ColourToPixel(bitmap_.at(x, k));
            }
        } else if (!ReadPixelRow(background_.file, merge_.BackgroundRow.data(),
                                 static_cast<int>(pixels))) {
            return Truncated(background_.path);
        }
        for (OpenPass& pass : passes_) {
            if (!ReadPixelRow(pass.file, pass.row->data(), static_cast<int>(pixels)))
                return Truncated(pass.path);
        }
        return true;
    }

    bool Truncated(const std::string& path) {
        ShowErrorReport(ui_, ErrorReport{"Input past end of file", kErrorUnexpectedEnd,
                                         "MergeFiles", path});
        return false;
    }

    // Merges the rows in the strip buffers, shared among the threads in bands of whole rows.
    // Each band starts from the mask pixel the rows before it leave remembered, so the result
    // is the same as merging row after row.
    void MergeStrip(int rows, unsigned threads) {
        const std::size_t width = static_cast<std::size_t>(width_);
        const unsigned bands = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(rows)));
        std::vector<int> bandStart(bands + 1);
        for (unsigned b = 0; b <= bands; ++b) bandStart[b] = static_cast<int>(rows * b / bands);
        std::vector<PixelBGR> startPixel(bands);
        startPixel[0] = merge_.RememberedMaskPixel;
        for (unsigned b = 1; b < bands; ++b) {
            const std::size_t first = static_cast<std::size_t>(bandStart[b - 1]) * width;
            const std::size_t count = static_cast<std::size_t>(bandStart[b] - bandStart[b - 1]) * width;
            startPixel[b] = RememberedAfter(merge_.ObjectsMaskRow.data() + first, count,
                                            startPixel[b - 1]);
        }
        std::vector<PixelBGR> endPixel(bands);
        const auto band = [&](unsigned b) {
            PixelBGR remembered = startPixel[b];
            for (int k = bandStart[b]; k < bandStart[b + 1]; ++k) {
                const std::size_t at = static_cast<std::size_t>(k) * width;
                const MergeRowPixels row{merge_.BackgroundRow.data() + at,
                                         merge_.ObjectsRow.data() + at,
                                         merge_.ObjectsMaskRow.data() + at,
                                         merge_.ShadowMaskRow.data() + at,
                                         merge_.FalseShadowMaskRow.data() + at,
                                         merge_.OutputRow.data() + at};
                remembered = MergeRow(row, width, merge_, remembered);
            }
            endPixel[b] = remembered;
        };
        std::vector<std::thread> workers;
        workers.reserve(bands - 1);
        for (unsigned b = 1; b < bands; ++b) workers.emplace_back(band, b);
        band(0);
        for (std::thread& worker : workers) worker.join();
        merge_.RememberedMaskPixel = endPixel[bands - 1];
    }

    // The rows go to a temporary file that becomes the "-Final" image only when complete.
    bool WriteFinal(const std::string& finalPath, int frame) {
        const std::string tempPath = finalPath + ".part";
        std::ofstream out(tempPath, std::ios::binary | std::ios::trunc);
        const auto fail = [&](int number, const std::string& description) {
            out.close();
            std::error_code ec;
            std::filesystem::remove(tempPath, ec);
            if (number != 0)
                ShowErrorReport(ui_, ErrorReport{description, number, "MergeFiles", finalPath});
            return false;
        };
        if (!out) return fail(errno ? errno : EIO, std::strerror(errno ? errno : EIO));
        PutFileImageSize(out, width_, height_, kTargaTopLeft);
        SetUpColours(merge_, scene_);
        std::string text = "Merging Images/Masks ...";
        if (frame >= 0) text += "\rFrame: " + std::to_string(frame);
        ui_.ShowProgress(0, text, false);
        // Strips of rows keep the reads and writes large and the memory bounded.
        const unsigned threads = MergeThreadCount(options_);
        const int stripRows = std::max(1, std::min<int>(height_, static_cast<int>(kStripPixels / width_)));
        merge_.SizeBuffers(static_cast<std::size_t>(stripRows) * static_cast<std::size_t>(width_));
        merge_.MergeLastIndex = width_ - 1;
        for (int k = 0; k < height_; k += stripRows) {
            ui_.ShowProgress(100 * k / height_, "", false);
            const int rows = std::min(stripRows, height_ - k);
            if (!ReadStrip(k, rows)) return fail(0, {});
            MergeStrip(rows, threads);
            if (!WritePixelRow(out, merge_.OutputRow.data(), rows * width_)) break;
        }
        // The thumbnail preview works on buffers of one row's length.
        merge_.SizeBuffers(static_cast<std::size_t>(width_));
        out.close();
        if (!out) return fail(EIO, std::strerror(EIO));
        if (std::rename(tempPath.c_str(), finalPath.c_str()) != 0)
            return fail(errno, std::strerror(errno));
        return true;
    }

    // About 1.5 MB a pass per strip.
    static constexpr std::size_t kStripPixels = 512 * 1024;

    MergeState& merge_;
    const SceneState& scene_;
    const MergeOptions& options_;
    PictureLoader* loader_;
    Ui& ui_;
    std::int16_t width_ = 0;
    std::int16_t height_ = 0;
    OpenPass background_;
    std::vector<OpenPass> passes_;
    PictureRaster bitmap_;
};

} // namespace

unsigned MergeThreadCount(const MergeOptions& options) {
    if (options.Threads != 0) return options.Threads;
    return std::max(1u, std::thread::hardware_concurrency());
}

std::string PassFileName(const SceneState& scene, const std::string& passTag, int frame) {
    if (!FrameInRange(frame)) return {};
    std::string name = scene.POVFile + passTag;
    if (frame >= 0) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "-%04d", frame);
        name += digits;
    }
    return JoinPath(JoinPath(scene.ProgramFolder, "Scenes"), name + ".tga");
}

std::string BitmapBackgroundFileName(const SceneState& scene) {
    return JoinPath(JoinPath(scene.ProgramFolder, "Scenes"), scene.POVFile + "-R0.bmp");
}

bool MergeFiles(int firstFrame, int lastFrame, MergeState& merge, const SceneState& scene,
                const MergeOptions& options, PictureLoader* loader, Ui& ui) {
    const bool still = firstFrame == -1 && lastFrame == -1;
    // Frame names carry four digits: a larger number is refused before anything is written.
    if (!still && (firstFrame < 0 || !FrameInRange(firstFrame) || !FrameInRange(lastFrame))) {
        ShowErrorReport(ui, ErrorReport{"Frame number out of range (0 to 9999)", kErrorBadValue,
                                        "MergeFiles", {}});
        return false;
    }
    merge.IncludeFalseShadows = options.IncludeFalseShadows;
    bool ok = true;
    for (int frame = firstFrame; ok && frame <= lastFrame; ++frame) {
        ok = FrameMerge(merge, scene, options, loader, ui).Run(still ? -1 : frame);
        if (still) break;
    }
    ui.HideProgress();
    return ok;
}

} // namespace arbolith
