/*
 * Composites the render passes of a still image, or of each animation frame, into a "-Final" Targa
 * image. MergeFiles checks the frame range and then runs a fresh FrameMerge for each frame. The
 * background (the bitmap or the "-R0" pass) sets the image size, and the object, mask, shadow and
 * optional false-shadow passes must match it. The rows are then split into strips, which worker
 * threads and the calling thread merge in parallel. RememberedChain hands the remembered mask
 * pixel from each strip to the next, a shared stop flag ends every thread on a failure, and the
 * output is renamed into place only once it is complete.
 */
#include "compositing/merge_files.h"

#include "compositing/pass_file.h"
#include "core/error_report.h"
#include "core/paths.h"
#include "core/picture_loader.h"
#include "core/ui.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

namespace arbolith {

namespace {

// A pass's file-name tag, paired with the message shown when that pass does not match the
// background's size.
struct Pass {
    const char* tag;
    const char* sizeMessage; // shown when its size differs from the background's
};
constexpr Pass kObjects{"-R1", "Cannot Open Objects Image"};
constexpr Pass kObjectsMask{"-R2", "Cannot Open Objects Mask Image"};
constexpr Pass kShadowMask{"-R3", "Cannot Open Shadow Mask Image"};
constexpr Pass kFalseShadowMask{"-R4", "Cannot Open False Shadow Mask Image"};
constexpr const char* kBackgroundMessage = "Cannot Open Terragen Image";

// -1 stands for the still image; any other frame number must fit the four digits of the "-%04d"
// name.
bool FrameInRange(int frame) { return frame == -1 || (frame >= 0 && frame <= 9999); }

// Rows are merged in strips small enough for a thread's six buffers to stay in its cache.
constexpr std::size_t kStripPixels = 32 * 1024;

// Each thread owns one set and reuses it for every strip it takes; a shorter last strip uses only
// the front of each buffer.
struct StripBuffers {
    std::vector<PixelBGR> background, objects, mask, shadow, falseShadow, output;

    // Without a false-shadow pass every pixel may take shadow.
    explicit StripBuffers(std::size_t pixels) {
        for (auto* buffer : {&background, &objects, &mask, &shadow, &output})
            buffer->resize(pixels);
        // ReadStrip never fills this buffer when false shadows are left out, so this fill of 255
        // holds for every strip.
        FillGrey(falseShadow, pixels, 255);
    }
};

// Hands each strip the mask pixel the rows above it leave remembered. A strip passes on what it
// leaves as soon as its mask is read, before merging, so threads wait on each other only for
// the reading.
class RememberedChain {
  public:
    // There is one slot per strip. Strip 0 starts from first, the pixel remembered from before
    // this frame.
    RememberedChain(std::size_t strips, PixelBGR first)
        : first_(first), after_(strips), ready_(strips, false) {}
    // What the strips before this one leave; false when the merge stopped.
    bool Before(std::size_t strip, PixelBGR& remembered) {
        if (strip == 0) {
            remembered = first_;
            return true;
        }
        std::unique_lock lock(mutex_);
        // Stopping wakes every waiter, so no thread is left blocked on a strip whose reader has
        // failed.
        changed_.wait(lock, [&] { return stopped_ || ready_[strip - 1]; });
        remembered = after_[strip - 1];
        // Once the merge has stopped, this returns false even if the value is ready, so the caller
        // drops its strip.
        return !stopped_;
    }
    void Pass(std::size_t strip, PixelBGR after) {
        {
            std::lock_guard lock(mutex_);
            after_[strip] = after;
            ready_[strip] = true;
        }
        // notify_all wakes every waiter, because threads waiting for different strips share this
        // one condition variable.
        changed_.notify_all();
    }
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    PixelBGR first_;
    std::vector<PixelBGR> after_;
    std::vector<bool> ready_;
    bool stopped_ = false;
};

class FrameMerge {
  public:
    FrameMerge(MergeState& merge, const SceneState& scene, const MergeOptions& options,
               PictureLoader* loader, Ui& ui, const std::string& passName)
        : merge_(merge), scene_(scene), options_(options), loader_(loader), ui_(ui),
          passName_(passName.empty() ? scene.POVFile : passName) {}

    bool Run(int frame) {
        // The previous image stays until a complete new one is renamed over it.
        const std::string finalPath = RenderedFile("-Final", frame);
        // The background goes first because it sets width_ and height_, which every pass is
        // checked against.
        if (!OpenBackground(frame)) return false;
        for (const Pass* pass : {&kObjects, &kObjectsMask, &kShadowMask, &kFalseShadowMask}) {
            if (pass == &kFalseShadowMask && !options_.IncludeFalseShadows) break;
            PassReader& reader = ReaderOf(*pass);
            reader.Open(RenderedFile(pass->tag, frame));
            // A pass of any other size ends the frame with its own message, before any output file
            // is created.
            if (reader.Width() != width_ || reader.Height() != height_) {
                ui_.Message(pass->sizeMessage, MessageIcon::Exclamation);
                return false;
            }
        }
        return WriteFinal(finalPath, frame);
    }

  private:
    std::string RenderedFile(const std::string& tag, int frame) const {
        return PassFileName(scene_.ProgramFolder, passName_, tag, frame);
    }

    // This matches by address, so only the four k-pass constants are meaningful arguments.
    PassReader& ReaderOf(const Pass& pass) {
        if (&pass == &kObjects) return objects_;
        if (&pass == &kObjectsMask) return mask_;
        if (&pass == &kShadowMask) return shadow_;
        return falseShadow_;
    }

    bool OpenBackground(int frame) {
        if (options_.UseBitmapBackground) {
            const std::string path = BitmapBackgroundFileName(scene_);
            if (!std::filesystem::exists(path)) {
                ui_.Message(MissingBackgroundText(path), MessageIcon::Exclamation);
                return false;
            }
            // Without a loader the bitmap cannot be decoded, and this is reported as a bad-format
            // error with an empty description.
            LoadedPicture loaded = loader_ ? loader_->Load(path) : LoadedPicture{};
            if (!loader_ || !loaded.Done()) {
                const std::string error = loaded.Error ? loaded.Error->description : "";
                ShowErrorReport(ui_, ErrorReport{error, kErrorBadFormat, "MergeFiles", path});
                return false;
            }
            bitmap_ = std::move(loaded.Picture);
            // The size is kept as int16_t, so any larger dimension cannot be stored and is
            // refused.
            if (bitmap_.Width > 32767 || bitmap_.Height > 32767) {
                ui_.Message(kBackgroundMessage, MessageIcon::Exclamation);
                return false;
            }
            width_ = static_cast<std::int16_t>(bitmap_.Width);
            height_ = static_cast<std::int16_t>(bitmap_.Height);
        } else {
            const std::string path = PassFileName(scene_, "-R0", frame);
            if (!std::filesystem::exists(path)) {
                ui_.Message(MissingBackgroundText(path), MessageIcon::Exclamation);
                return false;
            }
            background_.Open(path);
            width_ = background_.Width();
            height_ = background_.Height();
        }
        // Without a background there is nothing to merge onto; an empty final image would look
        // like a result.
        if (width_ <= 0 || height_ <= 0) {
            ui_.Message(kBackgroundMessage, MessageIcon::Exclamation);
            return false;
        }
        return true;
    }

    // Reads rows firstRow .. firstRow + rows - 1 of every pass; on failure names the file.
    bool ReadStrip(int firstRow, int rows, StripBuffers& strip, std::string& failedPath) const {
        // Both values count pixels, not bytes. For example, with a width of 800, a strip at row 40
        // that is 40 rows tall gives first = 32000 and pixels = 32000.
        const std::size_t first = static_cast<std::size_t>(firstRow) * Width();
        const std::size_t pixels = static_cast<std::size_t>(rows) * Width();
        if (options_.UseBitmapBackground) {
            PixelBGR* into = strip.background.data();
            // The bitmap background is already decoded, so its strip is copied from memory and
            // this branch cannot fail.
            for (int k = firstRow; k < firstRow + rows; ++k) {
                for (int x = 0; x < width_; ++x) *into++ = ColourToPixel(bitmap_.at(x, k));
            }
        } else if (!background_.Read(first, strip.background.data(), pixels)) {
            failedPath = background_.Path();
            return false;
        }
        const std::pair<const PassReader*, std::vector<PixelBGR>*> passes[] = {
            {&objects_, &strip.objects},
            {&mask_, &strip.mask},
            {&shadow_, &strip.shadow},
            {&falseShadow_, &strip.falseShadow}};
        for (const auto& [reader, buffer] : passes) {
            // The false-shadow pass comes last, so break skips only that pass.
            if (reader == &falseShadow_ && !options_.IncludeFalseShadows) break;
            if (!reader->Read(first, buffer->data(), pixels)) {
                failedPath = reader->Path();
                return false;
            }
        }
        return true;
    }

    std::size_t Width() const { return static_cast<std::size_t>(width_); }

    // One thread's share: strips taken in order until none are left or the merge stopped.
    // Only the calling thread (the one that owns the Ui) reports progress.
    void MergeStrips(bool reportsProgress) {
        StripBuffers strip(static_cast<std::size_t>(stripRows_) * Width());
        int shownPercent = -1;
        for (;;) {
            // The atomic increment gives each strip index to exactly one thread, and indices are
            // handed out in increasing order.
            const std::size_t index = nextStrip_++;
            if (index >= strips_ || stopped_) return;
            const int firstRow = static_cast<int>(index) * stripRows_;
            // The last strip can be shorter: a height of 100 with 40-row strips gives 40, 40 and
            // 20 rows.
            const int rows = std::min(stripRows_, height_ - firstRow);
            const std::size_t pixels = static_cast<std::size_t>(rows) * Width();
            std::string failedPath;
            if (!ReadStrip(firstRow, rows, strip, failedPath)) {
                Stop(failedPath);
                return;
            }
            PixelBGR remembered;
            // Smaller indices are handed out first, so the strip waited for is already held by a
            // running thread.
            if (!chain_->Before(index, remembered)) return;
            // The next strip is given its starting value from this strip's mask alone, before this
            // strip merges, so the next thread can start at once.
            chain_->Pass(index, RememberedAfter(strip.mask.data(), pixels, remembered));
            for (int k = 0; k < rows; ++k) {
                const std::size_t at = static_cast<std::size_t>(k) * Width();
                const MergeRowPixels row{strip.background.data() + at,  strip.objects.data() + at,
                                         strip.mask.data() + at,        strip.shadow.data() + at,
                                         strip.falseShadow.data() + at, strip.output.data() + at};
                // Each row returns the remembered pixel that the following row starts from.
                remembered = MergeRow(row, Width(), merge_, remembered);
            }
            // Only the value left by the bottom strip carries on past this frame.
            if (index + 1 == strips_) lastRemembered_ = remembered;
            // Strips can finish out of order, so each one writes at its own pixel offset.
            if (!writer_.Write(static_cast<std::size_t>(firstRow) * Width(), strip.output.data(),
                               pixels)) {
                // A write failure stops the merge without a path; WriteFinal then reports the
                // writer's error number.
                Stop({});
                return;
            }
            const std::size_t done = ++stripsDone_;
            // A percentage is shown only when its whole number changes; for example, 7 strips done
            // of 20 shows 35.
            if (reportsProgress && static_cast<int>(100 * done / strips_) != shownPercent) {
                shownPercent = static_cast<int>(100 * done / strips_);
                ui_.ShowProgress(shownPercent, "", false);
            }
        }
    }

    // Stops every thread; a path names the pass that ended too early.
    void Stop(const std::string& truncatedPath) {
        {
            std::lock_guard lock(failureMutex_);
            // Only the first failure's path is kept; a later one, or a failure without a path,
            // leaves it alone.
            if (!stopped_ && !truncatedPath.empty()) truncatedPath_ = truncatedPath;
            stopped_ = true;
        }
        // Stopping the chain wakes every thread still waiting in Before.
        chain_->Stop();
    }

    // The rows go to a temporary file that becomes the "-Final" image only when complete.
    bool WriteFinal(const std::string& finalPath, int frame) {
        const std::string tempPath = finalPath + ".part";
        // Discards the partial file. An error number of 0 means the problem has already been
        // reported, so nothing more is shown.
        const auto fail = [&](int number) {
            writer_.Close();
            std::error_code ec;
            std::filesystem::remove(tempPath, ec);
            if (number != 0)
                ShowErrorReport(
                    ui_, ErrorReport{std::strerror(number), number, "MergeFiles", finalPath});
            return false;
        };
        if (!writer_.Create(tempPath, width_, height_)) return fail(writer_.Error());
        // merge_ is only read while the threads run, so its colours are set up before any thread
        // starts.
        SetUpColours(merge_, scene_);
        std::string text = "Merging Images/Masks ...";
        if (frame >= 0) text += "\rFrame: " + std::to_string(frame);
        ui_.ShowProgress(0, text, false);
        // For a width of 800, 32768 / 800 gives 40 rows per strip, capped at the height. A row
        // wider than 32768 pixels gives 0, which is raised to 1.
        stripRows_ = std::max(1, std::min<int>(height_, static_cast<int>(kStripPixels / Width())));
        // Rounds up, so a height of 100 with 40-row strips gives 3 strips.
        strips_ = static_cast<std::size_t>((height_ + stripRows_ - 1) / stripRows_);
        RememberedChain chain(strips_, merge_.RememberedMaskPixel);
        // The chain lives in this stack frame, so chain_ is cleared after the join to leave no
        // pointer to it.
        chain_ = &chain;
        // There are never more threads than strips. The calling thread counts as one, so threads -
        // 1 workers are started.
        const unsigned threads = std::max(
            1u, std::min<unsigned>(MergeThreadCount(options_), static_cast<unsigned>(strips_)));
        std::vector<std::thread> workers;
        workers.reserve(threads - 1);
        for (unsigned t = 1; t < threads; ++t) workers.emplace_back([this] { MergeStrips(false); });
        MergeStrips(true);
        for (std::thread& worker : workers) worker.join();
        chain_ = nullptr;
        // The thumbnail preview works on buffers of one row's length.
        merge_.SizeBuffers(Width());
        // The last pixel index of a row, as used by MergePixels.
        merge_.MergeLastIndex = width_ - 1;
        if (!truncatedPath_.empty()) {
            ShowErrorReport(ui_, ErrorReport{"Input past end of file", kErrorUnexpectedEnd,
                                             "MergeFiles", truncatedPath_});
            // The truncated file has already been reported with its path, so fail is given 0 and
            // shows nothing more.
            return fail(0);
        }
        // A stop without a truncated path comes from a write failure; EIO is used when the writer
        // has no error number.
        if (stopped_ || !writer_.Close()) return fail(writer_.Error() ? writer_.Error() : EIO);
        // Only at this point does the complete image replace the previous "-Final" file.
        if (std::rename(tempPath.c_str(), finalPath.c_str()) != 0) return fail(errno);
        // The carried state changes only after a frame succeeds, so a failed frame leaves it as it
        // was.
        merge_.RememberedMaskPixel = lastRemembered_;
        return true;
    }

    MergeState& merge_;
    const SceneState& scene_;
    const MergeOptions& options_;
    PictureLoader* loader_;
    Ui& ui_;
    std::string passName_;
    std::int16_t width_ = 0;
    std::int16_t height_ = 0;
    PassReader background_, objects_, mask_, shadow_, falseShadow_;
    PictureRaster bitmap_;
    ImageWriter writer_;

    int stripRows_ = 1;
    std::size_t strips_ = 0;
    std::atomic<std::size_t> nextStrip_{0};
    std::atomic<std::size_t> stripsDone_{0};
    RememberedChain* chain_ = nullptr;
    std::mutex failureMutex_;
    std::atomic<bool> stopped_{false};
    std::string truncatedPath_;
    PixelBGR lastRemembered_;
};

} // namespace

unsigned MergeThreadCount(const MergeOptions& options) {
    // hardware_concurrency may return 0, so the result is at least 1.
    if (options.Threads != 0) return options.Threads;
    return std::max(1u, std::thread::hardware_concurrency());
}

std::string PassFileName(const SceneState& scene, const std::string& passTag, int frame) {
    return PassFileName(scene.ProgramFolder, scene.POVFile, passTag, frame);
}

std::string PassFileName(const std::string& programFolder, const std::string& baseName,
                         const std::string& passTag, int frame) {
    // Frame 7 with tag "-R1" gives <folder>/Scenes/<base>-R1-0007.tga. Frame -1 gives
    // <base>-R1.tga. Frame 10000 gives an empty string.
    if (!FrameInRange(frame)) return {};
    std::string name = baseName + passTag;
    if (frame >= 0) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "-%04d", frame);
        name += digits;
    }
    return JoinPath(JoinPath(programFolder, "Scenes"), name + ".tga");
}

std::string BitmapBackgroundFileName(const SceneState& scene) {
    return JoinPath(JoinPath(scene.ProgramFolder, "Scenes"), scene.POVFile + "-R0.bmp");
}

std::string MissingBackground(int firstFrame, int lastFrame, const SceneState& scene,
                              const MergeOptions& options) {
    if (options.UseBitmapBackground) {
        const std::string path = BitmapBackgroundFileName(scene);
        return std::filesystem::exists(path) ? std::string() : path;
    }
    // For a still image the loop runs once, with frame -1. Out-of-range frames give empty paths
    // and are skipped.
    const bool still = firstFrame == -1 && lastFrame == -1;
    for (int frame = firstFrame; frame <= lastFrame; ++frame) {
        const std::string path = PassFileName(scene, "-R0", still ? -1 : frame);
        if (!path.empty() && !std::filesystem::exists(path)) return path;
        if (still) break;
    }
    return {};
}

std::string MissingBackgroundText(const std::string& path) {
    return std::string(kBackgroundMessage) + ":\r" + path +
           "\r\rThe merge lays the objects over this background. Put the Terragen image of the "
           "view there, or render it with POV-Ray: render type \"Background\".";
}

bool MergeFiles(int firstFrame, int lastFrame, MergeState& merge, const SceneState& scene,
                const MergeOptions& options, PictureLoader* loader, Ui& ui) {
    return MergeFiles(firstFrame, lastFrame, merge, scene, options, loader, ui, "");
}

bool MergeFiles(int firstFrame, int lastFrame, MergeState& merge, const SceneState& scene,
                const MergeOptions& options, PictureLoader* loader, Ui& ui,
                const std::string& passName) {
    const bool still = firstFrame == -1 && lastFrame == -1;
    // Frame names carry four digits: a larger number is refused before anything is written.
    if (!still && (firstFrame < 0 || !FrameInRange(firstFrame) || !FrameInRange(lastFrame))) {
        ShowErrorReport(
            ui,
            ErrorReport{"Frame number out of range (0 to 9999)", kErrorBadValue, "MergeFiles", {}});
        return false;
    }
    // The merge state takes this flag from the options before any frame is merged.
    merge.IncludeFalseShadows = options.IncludeFalseShadows;
    bool ok = true;
    for (int frame = firstFrame; ok && frame <= lastFrame; ++frame) {
        // A fresh FrameMerge for each frame starts with closed readers and zeroed counters. The
        // loop ends at the first frame that fails.
        ok = FrameMerge(merge, scene, options, loader, ui, passName).Run(still ? -1 : frame);
        if (still) break;
    }
    // The progress display is hidden whether the merge succeeded or stopped.
    ui.HideProgress();
    return ok;
}

} // namespace arbolith
