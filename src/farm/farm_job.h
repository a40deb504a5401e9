#pragma once
// The record of one render submitted to a Slurm cluster: its job ids and one entry per array
// task. It lies in its own folder under Queue/farm beside the task INI files, scripts, logs and
// the exit files the tasks leave.

#include "core/run_outcome.h"

#include <cstdint>
#include <string>
#include <vector>

namespace arbolith {

struct FarmTask {
    std::string Ini;           // the INI file POV-Ray renders
    std::string Image;         // the image it writes
    std::string PassImage;     // for a band: the pass image the band is joined into, else ""
    std::int32_t FirstRow = 0; // 1-based rows of a band, both included
    std::int32_t LastRow = 0;
};

struct FarmJob {
    std::string Folder;    // where the record lies (not saved: it is where it was read from)
    std::string ArrayJob;  // Slurm job id of the task array
    std::string FinishJob; // the dependent join/merge job, "" when there is none
    std::string ProgramFolder;
    std::string Scene;    // the scene file, for the merge
    std::string PassName; // the job's own base name of its scripts and passes ("Arbolith_<job>")
    bool Merge = false;
    std::vector<std::int32_t> Frames; // animation frames rendered; empty for a still image
    std::vector<FarmTask> Tasks;      // task i is array index i

    bool HasBands() const;
};

std::string FarmJobFile(const std::string& folder);
std::string TaskExitFile(const FarmJob& job, std::size_t index);
std::string TaskLogFile(const FarmJob& job, std::size_t index);
std::string FinishExitFile(const FarmJob& job);
std::string FinishLogFile(const FarmJob& job);
std::string CancelledMarkerFile(const FarmJob& job);

// Writes the record through a temporary file.
RunOutcome WriteFarmJob(const FarmJob& job);

struct FarmJobRead : RunOutcome {
    FarmJob Job;
};

// Reads the record of a job folder; fails when it is missing or malformed.
FarmJobRead ReadFarmJob(const std::string& folder);

// The job folder under programFolder/Queue/farm whose array or finish job has this id.
bool FindFarmJob(const std::string& programFolder, const std::string& jobId, FarmJob& job);

// The exit status a task or finish script left, or -1 when it left none (yet).
int ReadExitFile(const std::string& path);

} // namespace arbolith
