/*
 * Hands out the queue folder's INI files, listed and sorted once, in name order while fewer than
 * jobs_ renders run; Ended frees a slot and files each name as rendered or failed. Callers loop
 * NextToStart until it returns "", then call Ended once per started file; Finished turns true when
 * all have started and none still runs.
 */
#include "render/queue_run.h"

#include "core/text_case.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace arbolith {

namespace {

bool IsIniFile(const fs::directory_entry& entry) {
    std::error_code ec;
    return entry.is_regular_file(ec) && LowerAscii(entry.path().extension().string()) == ".ini";
}

} // namespace

QueueRun::QueueRun(std::string queueFolder, std::size_t jobs)
    : queue_(std::move(queueFolder)), jobs_(std::max<std::size_t>(jobs, 1)) {
    std::error_code ec;
    for (fs::directory_iterator it(queue_, ec), end; !ec && it != end; it.increment(ec)) {
        if (IsIniFile(*it)) pending_.push_back(it->path().string());
    }
    std::sort(pending_.begin(), pending_.end());
    // A failed create is not reported here; the rename in Ended then fails and the file counts as
    // failed.
    if (!pending_.empty()) fs::create_directories(fs::path(queue_) / "done", ec);
}

std::string QueueRun::NextToStart() {
    if (next_ == pending_.size() || running_ >= jobs_) return {};
    ++running_;
    return pending_[next_++];
}

bool QueueRun::Ended(const std::string& ini, bool succeeded) {
    if (running_ > 0) --running_;
    const fs::path path(ini);
    if (succeeded) {
        std::error_code ec;
        fs::rename(path, fs::path(queue_) / "done" / path.filename(), ec);
        if (!ec) {
            rendered_.push_back(path.filename().string());
            return true;
        }
    }
    failed_.push_back(path.filename().string());
    // True after a failed render; false only when a succeeded file could not be moved.
    return !succeeded;
}

std::vector<std::string> CompletedStills(const std::vector<std::string>& renderedIniNames) {
    std::vector<std::string> names;
    for (const std::string& name : renderedIniNames) names.push_back(LowerAscii(name));
    std::vector<std::string> stills;
    for (const std::string& name : renderedIniNames) {
        // Each still is found once, from its first pass.
        const std::string lower = LowerAscii(name);
        // Names are compared without case, so Valley-R1.ini with valley-r2.ini to valley-r4.ini
        // gives the base Valley, spelled as in its R1 name.
        if (lower.size() <= 7 || lower.compare(lower.size() - 7, 7, "-r1.ini") != 0) continue;
        const std::string base = name.substr(0, name.size() - 7);
        bool all = true;
        for (const char* pass : {"-r2.ini", "-r3.ini", "-r4.ini"}) {
            all = all &&
                  std::find(names.begin(), names.end(), LowerAscii(base) + pass) != names.end();
        }
        if (all) stills.push_back(base);
    }
    return stills;
}

} // namespace arbolith
