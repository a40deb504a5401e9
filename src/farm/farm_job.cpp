/*
 * Stores a farm job as a text file in the job's own folder, reads it back, and names the per-task
 * exit and log files kept beside it. The file holds a [Job] section with the job keys and then one
 * [Task] section per task. WriteFarmJob and ReadFarmJob both walk the same field tables, where
 * each entry pairs a key with a getter and a validating setter. ReadFarmJob rejects any line it
 * cannot assign, and also a file that has no ArrayJob or no task. FindFarmJob scans the job
 * folders under Queue/farm for a matching ArrayJob or FinishJob id, and ReadExitFile turns an exit
 * file into a non-negative code or -1.
 */
#include "farm/farm_job.h"

#include "core/error_report.h"
#include "core/paths.h"
#include "core/text_file.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace arbolith {

namespace {

// One description of the record, walked by both the writer and the reader, so the two cannot
// drift apart. Job keys come first, then one [Task] section per task in index order.
template <typename Record> struct Field {
    const char* key;
    std::function<std::string(const Record&)> get;
    // Returns false when the value does not suit the key, and that false makes the reader reject
    // the whole file.
    std::function<bool(Record&, const std::string&)> set;
};

// Accepts only text that stol consumes entirely and that fits in 32 bits: "12" gives 12, while
// "12x" and "" fail. stol also throws when the text has no digits or is outside the range of long,
// and that is caught here.
bool ToInt(const std::string& text, std::int32_t& value) {
    if (text.empty()) return false;
    try {
        std::size_t used = 0;
        const long number = std::stol(text, &used);
        // The range check matters where long is 64 bits; where long has 32 bits, stol has already
        // thrown for anything larger.
        if (used != text.size() || number < INT32_MIN || number > INT32_MAX) return false;
        value = static_cast<std::int32_t>(number);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string FramesText(const std::vector<std::int32_t>& frames) {
    std::string text;
    // Frames are joined by commas with no spaces: {1, 2, 10} gives "1,2,10", and an empty list
    // gives "".
    for (const auto frame : frames) text += (text.empty() ? "" : ",") + std::to_string(frame);
    return text;
}

// Empty text gives an empty list. "1,,2" fails because the empty piece fails ToInt. "1,2," is
// accepted as {1, 2}: after the last comma, start equals the size and the loop ends.
bool ParseFrames(const std::string& text, std::vector<std::int32_t>& frames) {
    frames.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::int32_t frame = 0;
        if (!ToInt(text.substr(start, end - start), frame)) return false;
        frames.push_back(frame);
        start = end + 1;
    }
    return true;
}

// The writer emits the keys in this order. ArrayJob's setter rejects an empty value, while the
// other text keys take anything.
const std::vector<Field<FarmJob>>& JobFields() {
    static const std::vector<Field<FarmJob>> fields = {
        {"ArrayJob", [](const FarmJob& j) { return j.ArrayJob; },
         [](FarmJob& j, const std::string& v) {
             j.ArrayJob = v;
             return !v.empty();
         }},
        {"FinishJob", [](const FarmJob& j) { return j.FinishJob; },
         [](FarmJob& j, const std::string& v) {
             j.FinishJob = v;
             return true;
         }},
        {"ProgramFolder", [](const FarmJob& j) { return j.ProgramFolder; },
         [](FarmJob& j, const std::string& v) {
             j.ProgramFolder = v;
             return true;
         }},
        {"Scene", [](const FarmJob& j) { return j.Scene; },
         [](FarmJob& j, const std::string& v) {
             j.Scene = v;
             return true;
         }},
        {"PassName", [](const FarmJob& j) { return j.PassName; },
         [](FarmJob& j, const std::string& v) {
             j.PassName = v;
             return true;
         }},
        {"Merge", [](const FarmJob& j) { return std::string(j.Merge ? "True" : "False"); },
         [](FarmJob& j, const std::string& v) {
             // Merge becomes false for any text but "True"; anything other than exactly "True" or
             // "False" then fails the line.
             j.Merge = v == "True";
             return v == "True" || v == "False";
         }},
        {"Frames", [](const FarmJob& j) { return FramesText(j.Frames); },
         [](FarmJob& j, const std::string& v) { return ParseFrames(v, j.Frames); }},
    };
    return fields;
}

// Ini and Image must be non-empty; the row numbers must pass ToInt.
const std::vector<Field<FarmTask>>& TaskFields() {
    static const std::vector<Field<FarmTask>> fields = {
        {"Ini", [](const FarmTask& t) { return t.Ini; },
         [](FarmTask& t, const std::string& v) {
             t.Ini = v;
             return !v.empty();
         }},
        {"Image", [](const FarmTask& t) { return t.Image; },
         [](FarmTask& t, const std::string& v) {
             t.Image = v;
             return !v.empty();
         }},
        {"PassImage", [](const FarmTask& t) { return t.PassImage; },
         [](FarmTask& t, const std::string& v) {
             t.PassImage = v;
             return true;
         }},
        {"FirstRow", [](const FarmTask& t) { return std::to_string(t.FirstRow); },
         [](FarmTask& t, const std::string& v) { return ToInt(v, t.FirstRow); }},
        {"LastRow", [](const FarmTask& t) { return std::to_string(t.LastRow); },
         [](FarmTask& t, const std::string& v) { return ToInt(v, t.LastRow); }},
    };
    return fields;
}

template <typename Record>
bool SetField(const std::vector<Field<Record>>& fields, Record& record, const std::string& key,
              const std::string& value) {
    for (const auto& field : fields) {
        // Keys compare exactly, case included; an unknown key fails just like a bad value.
        if (key == field.key) return field.set(record, value);
    }
    return false;
}

} // namespace

// The job has bands as soon as any one task has a PassImage.
bool FarmJob::HasBands() const {
    for (const auto& task : Tasks) {
        if (!task.PassImage.empty()) return true;
    }
    return false;
}

std::string FarmJobFile(const std::string& folder) { return JoinPath(folder, "farm-job.txt"); }
// Files are named by task index: task 3 gets task-3.exit and task-3.log in the job folder.
std::string TaskExitFile(const FarmJob& job, std::size_t index) {
    return JoinPath(job.Folder, "task-" + std::to_string(index) + ".exit");
}
std::string TaskLogFile(const FarmJob& job, std::size_t index) {
    return JoinPath(job.Folder, "task-" + std::to_string(index) + ".log");
}
std::string FinishExitFile(const FarmJob& job) { return JoinPath(job.Folder, "finish.exit"); }
std::string FinishLogFile(const FarmJob& job) { return JoinPath(job.Folder, "finish.log"); }
std::string CancelledMarkerFile(const FarmJob& job) { return JoinPath(job.Folder, "cancelled"); }

RunOutcome WriteFarmJob(const FarmJob& job) {
    std::string text = "[Job]\r\n";
    for (const auto& field : JobFields())
        text += std::string(field.key) + "=" + field.get(job) + "\r\n";
    for (const auto& task : job.Tasks) {
        text += "[Task]\r\n";
        for (const auto& field : TaskFields()) {
            text += std::string(field.key) + "=" + field.get(task) + "\r\n";
        }
    }
    const std::string file = FarmJobFile(job.Folder);
    // Goes through a temporary file, so a failed write leaves any earlier job file intact.
    const int code = WriteFileAtomically(file, text);
    if (code == 0) return {};
    return RunOutcome::Failure(
        ErrorReport{std::string(std::strerror(code)) + ": " + file, code, "WriteFarmJob", file});
}

FarmJobRead ReadFarmJob(const std::string& folder) {
    FarmJobRead read;
    const std::string file = FarmJobFile(folder);
    // Records the error in read and returns a copy of it, so each failure path is a single return.
    const auto fail = [&](std::string description, int number) {
        read.Status = RunStatus::Failed;
        read.Error = ErrorReport{std::move(description), number, "ReadFarmJob", file};
        return read;
    };
    std::vector<std::string> lines;
    int code = 0;
    if (!ReadTextLines(file, lines, code)) return fail(ProgramErrorText(code) + ": " + file, code);
    FarmJob& job = read.Job;
    job.Folder = folder;
    bool inJob = false;
    // No line is trimmed, so "[Job] " with a trailing space counts as an unreadable line.
    for (const auto& line : lines) {
        if (line.empty()) continue;
        if (line == "[Job]") {
            inJob = true;
        } else if (line == "[Task]") {
            inJob = false;
            job.Tasks.emplace_back();
        } else {
            const auto equals = line.find('=');
            const std::string key = line.substr(0, equals);
            const std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
            // A line without '=' fails. A key line before any header also fails, since inJob is
            // false and there is no task yet. Only the first '=' splits, so a value may itself
            // contain '='.
            const bool ok = equals != std::string::npos &&
                            (inJob ? SetField(JobFields(), job, key, value)
                                   : !job.Tasks.empty() &&
                                         SetField(TaskFields(), job.Tasks.back(), key, value));
            if (!ok) return fail("Unreadable line \"" + line + "\" in " + file, kErrorBadFormat);
        }
    }
    // Absent keys keep their defaults, but without ArrayJob or any task there is no job.
    if (job.ArrayJob.empty() || job.Tasks.empty())
        return fail("No job in " + file, kErrorBadFormat);
    return read;
}

bool FindFarmJob(const std::string& programFolder, const std::string& jobId, FarmJob& job) {
    std::error_code ec;
    const fs::path farm = fs::path(programFolder) / "Queue" / "farm";
    // An unreadable farm folder leaves the iteration empty, so the result is false.
    for (const auto& entry : fs::directory_iterator(farm, ec)) {
        if (!entry.is_directory()) continue;
        FarmJobRead candidate = ReadFarmJob(entry.path().string());
        // Folders whose job file does not read are skipped. Because ArrayJob is never empty after
        // a read and an empty FinishJob is ignored, an empty jobId matches nothing.
        if (candidate.Done() &&
            (candidate.Job.ArrayJob == jobId ||
             (!candidate.Job.FinishJob.empty() && candidate.Job.FinishJob == jobId))) {
            job = std::move(candidate.Job);
            return true;
        }
    }
    return false;
}

int ReadExitFile(const std::string& path) {
    std::ifstream file(path);
    std::string text;
    std::int32_t code = -1;
    // Only the first whitespace-separated word counts. A missing file, a non-number or a negative
    // value all give -1, so a result of -1 always means there is no usable exit code.
    if (!(file >> text) || !ToInt(text, code) || code < 0) return -1;
    return code;
}

} // namespace arbolith
