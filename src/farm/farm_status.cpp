/*
 * Works out where a submitted farm job stands from the exit files its scripts leave in the job
 * folder and, for tasks that have none, from the states squeue reports. QueryFarmJob gives the
 * live per-task view. JudgeFarmJob is meant for a job that has left the queue: it decides success
 * from exit statuses, the finish job and whether the expected images exist, and it builds a report
 * with log tails. JoinFarmBands assembles band images into their pass images once the bands have
 * rendered.
 */
#include "farm/farm_status.h"

#include "core/paths.h"
#include "farm/render_bands.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

namespace fs = std::filesystem;

namespace arbolith {

namespace {

// A missing or unreadable file gives an empty string, so a report then shows no log lines.
std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Pads to at least four digits: frame 7 gives "-0007" and frame 12345 gives "-12345".
std::string FrameSuffix(std::int32_t frame) {
    std::string digits = std::to_string(frame);
    return "-" + std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

// The images the merge writes under Scenes: one "<name>-Final.tga" for a still, else one per
// frame. For example, frame 3 of "Arbolith_x" gives "Arbolith_x-Final-0003.tga".
std::vector<std::string> MergedImages(const FarmJob& job) {
    // Records written before jobs had their own names used the scene's default name.
    const std::string name = job.PassName.empty() ? "Arbolith" : job.PassName;
    const std::string stem = JoinPath(JoinPath(job.ProgramFolder, "Scenes"), name + "-Final");
    std::vector<std::string> images;
    if (job.Frames.empty()) images.push_back(stem + ".tga");
    for (const auto frame : job.Frames) images.push_back(stem + FrameSuffix(frame) + ".tga");
    return images;
}

// Any nonzero exit status counts as FAILED.
std::string EndedState(int exitCode) { return exitCode == 0 ? "COMPLETED" : "FAILED"; }

} // namespace

// Trailing line breaks are dropped first, then the walk goes back counting newlines until count is
// reached. For "a\nb\nc\n" and count 2 the end stops after "c" and the walk stops at the newline
// before "b", giving "b\nc". A count of 0 never matches, so the whole text minus trailing breaks
// comes back.
std::string TailLines(const std::string& text, std::size_t count) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
    std::size_t start = end;
    std::size_t lines = 0;
    while (start > 0) {
        if (text[start - 1] == '\n' && ++lines == count) break;
        --start;
    }
    return text.substr(start, end - start);
}

// Asks squeue once for the array job and, if there is one, the finish job. Array tasks are looked
// up under the key "<arrayId>_<index>".
FarmStatus QueryFarmJob(const FarmJob& job, CommandRunner& runner) {
    std::vector<std::string> ids = {job.ArrayJob};
    if (!job.FinishJob.empty()) ids.push_back(job.FinishJob);
    FarmStatus status;
    QueuedJobStates asked = QueuedStates(runner, ids);
    if (!asked.Done()) {
        status.Status = asked.Status;
        status.Error = std::move(asked.Error);
        return status;
    }
    const std::map<std::string, std::string>& queued = asked.States;
    // The marker file tells a cancel apart from a task that left the queue for another reason.
    const bool cancelled = fs::exists(CancelledMarkerFile(job));
    // Active as soon as squeue lists any state for these ids.
    status.Active = !queued.empty();
    bool anyFailed = false;
    for (std::size_t i = 0; i < job.Tasks.size(); ++i) {
        const int exitCode = ReadExitFile(TaskExitFile(job, i));
        const auto inQueue = queued.find(job.ArrayJob + "_" + std::to_string(i));
        std::string state;
        // An exit file takes precedence over whatever the queue still lists.
        if (exitCode >= 0) {
            state = EndedState(exitCode);
        } else if (inQueue != queued.end()) {
            state = inQueue->second;
        } else {
            // Gone from the queue without an exit file: cancelled, or killed (time limit, node).
            state = cancelled ? "CANCELLED" : "FAILED";
        }
        anyFailed = anyFailed || state == "FAILED" || state == "CANCELLED";
        status.Tasks.push_back(state);
    }
    if (!job.FinishJob.empty()) {
        const int exitCode = ReadExitFile(FinishExitFile(job));
        const auto inQueue = queued.find(job.FinishJob);
        if (exitCode >= 0) {
            status.Finish = EndedState(exitCode);
        } else if (inQueue != queued.end()) {
            status.Finish = inQueue->second;
        } else {
            // With no exit file and nothing queued, the dependent finish job is NOT RUN when a
            // task failed or was cancelled, and FAILED otherwise. A cancel marker overrides both.
            status.Finish = cancelled ? "CANCELLED" : anyFailed ? "NOT RUN" : "FAILED";
        }
    }
    return status;
}

// A task fails unless its exit file holds 0, so a task with no exit file fails too. Its report
// entry ends with the last 8 lines of its log.
FarmOutcome JudgeFarmJob(const FarmJob& job) {
    FarmOutcome outcome;
    std::ostringstream report;
    for (std::size_t i = 0; i < job.Tasks.size(); ++i) {
        const int exitCode = ReadExitFile(TaskExitFile(job, i));
        if (exitCode == 0) continue;
        outcome.FailedTasks.push_back(i);
        report << "Task " << i << " (" << fs::path(job.Tasks[i].Ini).filename().string() << ") "
               << (exitCode < 0 ? "ended without a result"
                                : "failed with exit status " + std::to_string(exitCode))
               << ":\n";
        const std::string log = TailLines(ReadWhole(TaskLogFile(job, i)), 8);
        if (!log.empty()) report << log << "\n";
    }
    bool finished = true;
    if (!job.FinishJob.empty()) {
        const int exitCode = ReadExitFile(FinishExitFile(job));
        if (exitCode != 0) {
            finished = false;
            // The finish job's own log tail is reported only when every task succeeded. Otherwise
            // the task failures already explain why it did not run.
            if (outcome.FailedTasks.empty()) {
                report << (exitCode < 0 ? "The merge did not run.\n"
                                        : "The merge failed with exit status " +
                                              std::to_string(exitCode) + ":\n")
                       << TailLines(ReadWhole(FinishLogFile(job)), 8) << "\n";
            } else {
                report << "The merge did not run.\n";
            }
        }
    }
    // Without a merge, the expected images are the task images, with each band replaced by its
    // pass image. Consecutive duplicates collapse, so bands 1 to 3 of one pass give one entry.
    if (job.Merge) {
        outcome.Images = MergedImages(job);
    } else {
        for (const auto& task : job.Tasks) {
            const std::string image = task.PassImage.empty() ? task.Image : task.PassImage;
            if (outcome.Images.empty() || outcome.Images.back() != image)
                outcome.Images.push_back(image);
        }
    }
    bool imagesThere = true;
    for (const auto& image : outcome.Images) {
        std::error_code ec;
        if (!fs::exists(image, ec)) {
            imagesThere = false;
            // A missing image is reported only when nothing else failed, because earlier failures
            // already explain it. It still makes the job unsuccessful.
            if (outcome.FailedTasks.empty() && finished)
                report << "Missing image: " << image << "\n";
        }
    }
    outcome.Succeeded = outcome.FailedTasks.empty() && finished && imagesThere;
    outcome.Report = report.str();
    return outcome;
}

// Groups band tasks by pass image in a sorted map and joins each pass from its bands' rows. A
// pass's band images are removed only after that pass has joined. The first failing join stops the
// walk and leaves later passes and their bands in place. Removal errors are ignored.
RunOutcome JoinFarmBands(const FarmJob& job) {
    std::map<std::string, std::vector<BandImage>> passes;
    for (const auto& task : job.Tasks) {
        if (!task.PassImage.empty()) {
            passes[task.PassImage].push_back({task.Image, {task.FirstRow, task.LastRow}});
        }
    }
    for (const auto& [pass, bands] : passes) {
        if (RunOutcome joined = JoinBands(bands, pass); !joined.Done()) return joined;
        for (const auto& band : bands) {
            std::error_code ec;
            fs::remove(band.Path, ec);
        }
    }
    return {};
}

} // namespace arbolith
