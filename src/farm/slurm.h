#pragma once
// Slurm reached through its command-line programs (sbatch, squeue, scancel, sinfo) as argument
// lists: their text interface stays stable between versions where the library's does not.

#include "core/run_outcome.h"

#include <map>
#include <string>
#include <vector>

namespace arbolith {

struct CommandResult {
    bool started = false; // false: the program could not be started (startError says why)
    int exitCode = -1;
    std::string out;
    std::string err;
    std::string startError;
};

// The port through which the farm runs a command and waits for it (no shell).
class CommandRunner {
  public:
    virtual ~CommandRunner() = default;
    virtual CommandResult Run(const std::string& program,
                              const std::vector<std::string>& arguments) = 0;
};

struct SlurmOptions {
    std::string Partition;                   // "" the cluster's default
    std::vector<std::string> ExtraArguments; // passed to sbatch before the script
};

// sbatch arguments of the task array (tasks 0 .. taskCount-1) and of the job that runs after
// every task succeeded (afterok) and is dropped when one failed.
std::vector<std::string> ArraySubmitArguments(std::size_t taskCount, const std::string& jobFolder,
                                              const std::string& scenesFolder,
                                              const SlurmOptions& options,
                                              const std::string& script);
std::vector<std::string> FinishSubmitArguments(const std::string& arrayJob,
                                               const std::string& jobFolder,
                                               const std::string& scenesFolder,
                                               const SlurmOptions& options,
                                               const std::string& script);

// The job id of "sbatch --parsable" output ("12" or "12;cluster"), "" when there is none.
std::string ParsableJobId(const std::string& output);

// A job sbatch accepted.
struct SubmittedJob : RunOutcome {
    std::string JobId;
};

// Runs sbatch; fails when it could not be started, refused the job or gave no job id.
SubmittedJob SubmitJob(CommandRunner& runner, const std::vector<std::string>& arguments);

// The queued states by squeue of the jobs' tasks: "12_3" -> "RUNNING", "13" -> "PENDING".
// Jobs that have left the queue are absent.
struct QueuedJobStates : RunOutcome {
    std::map<std::string, std::string> States;
};

// Fails when squeue failed.
QueuedJobStates QueuedStates(CommandRunner& runner, const std::vector<std::string>& jobIds);

RunOutcome CancelJobs(CommandRunner& runner, const std::vector<std::string>& jobIds);

struct ClusterNodes : RunOutcome {
    int Count = 0;
};

// The number of distinct nodes of the partition ("" all); fails when sinfo failed.
ClusterNodes ClusterNodeCount(CommandRunner& runner, const std::string& partition);

} // namespace arbolith
