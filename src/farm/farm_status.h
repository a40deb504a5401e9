#pragma once
// Where a submitted render stands: each task's state from the exit file its script left or,
// while it has none, from squeue; and once nothing is queued any more, whether it succeeded.

#include "core/run_outcome.h"
#include "farm/farm_job.h"
#include "farm/slurm.h"

#include <string>
#include <vector>

namespace arbolith {

struct FarmStatus : RunOutcome {
    std::vector<std::string> Tasks; // per task: PENDING, RUNNING, ... COMPLETED, FAILED, CANCELLED
    std::string Finish;  // the join/merge job, "" when there is none; NOT RUN when dropped
    bool Active = false; // some job is still queued or running
};

// Fails when squeue could not be asked.
FarmStatus QueryFarmJob(const FarmJob& job, CommandRunner& runner);

struct FarmOutcome {
    bool Succeeded = false;
    std::vector<std::size_t> FailedTasks;
    std::vector<std::string> Images; // the merged images, or the task images without a merge
    std::string Report;              // what failed, with the last lines of the POV-Ray logs
};

// Judges a job that has left the queue from the files its scripts left.
FarmOutcome JudgeFarmJob(const FarmJob& job);

// Joins the band images of every banded pass of the job and removes them.
RunOutcome JoinFarmBands(const FarmJob& job);

// The last count lines of a text.
std::string TailLines(const std::string& text, std::size_t count);

} // namespace arbolith
