/*
 * Builds sbatch argument lists and runs Slurm's sbatch, squeue, scancel and sinfo through a
 * CommandRunner, turning their output and exit statuses into RunOutcome results.
 * ArraySubmitArguments and FinishSubmitArguments share CommonArguments and insert their own
 * options right after --parsable. SubmitJob reads the job id with ParsableJobId, and the array's
 * id is what FinishSubmitArguments puts into its afterok dependency. Each failing call builds its
 * report through RefusalReport, which words a program that could not start differently from one
 * that refused.
 */
#include "farm/slurm.h"

#include "core/paths.h"

#include <cerrno>
#include <set>
#include <sstream>
#include <utility>

namespace arbolith {

namespace {

// --parsable makes sbatch print only the job id, which ParsableJobId reads, and --chdir runs the
// job in the Scenes folder; the extra arguments go last so that callers can append the script
// after them.
std::vector<std::string> CommonArguments(const std::string& scenesFolder,
                                         const SlurmOptions& options) {
    std::vector<std::string> arguments = {"--parsable", "--chdir=" + scenesFolder};
    if (!options.Partition.empty()) arguments.push_back("--partition=" + options.Partition);
    arguments.insert(arguments.end(), options.ExtraArguments.begin(), options.ExtraArguments.end());
    return arguments;
}

// CR and LF are stripped as well, because program output ends in a newline.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Comma-separated, as squeue's --jobs takes them: {"12", "13"} gives "12,13".
std::string Joined(const std::vector<std::string>& ids) {
    std::string text;
    for (const auto& id : ids) text += (text.empty() ? "" : ",") + id;
    return text;
}

// A program that never started gets a hint about PATH; one that failed gets its exit status and
// trimmed stderr, for example "sbatch failed (exit status 1): ...", with the colon part left out
// when stderr is empty.
std::string Refusal(const std::string& program, const CommandResult& result) {
    if (!result.started) {
        return program + " could not be started (" + result.startError +
               "): Slurm's client commands (package slurm-client) must be on PATH";
    }
    const std::string words = Trimmed(result.err);
    return program + " failed (exit status " + std::to_string(result.exitCode) + ")" +
           (words.empty() ? "" : ": " + words);
}

// A program that could not be started, or that ended with a failure.
ErrorReport RefusalReport(const std::string& program, const CommandResult& result,
                          std::string module) {
    // ENOEXEC marks a program that could not be started and kErrorBadValue one that ran and
    // failed, so callers can tell the two apart.
    return ErrorReport{Refusal(program, result), result.started ? kErrorBadValue : ENOEXEC,
                       std::move(module), ""};
}

} // namespace

std::vector<std::string> ArraySubmitArguments(std::size_t taskCount, const std::string& jobFolder,
                                              const std::string& scenesFolder,
                                              const SlurmOptions& options,
                                              const std::string& script) {
    auto arguments = CommonArguments(scenesFolder, options);
    // Inserting at begin() + 1 keeps --parsable first; with a taskCount of 5 the option reads
    // --array=0-4.
    arguments.insert(arguments.begin() + 1,
                     {"--array=0-" + std::to_string(taskCount - 1), "--job-name=arbolith-render",
                      "--output=" + JoinPath(jobFolder, "slurm-%A_%a.out")});
    arguments.push_back(script);
    return arguments;
}

std::vector<std::string> FinishSubmitArguments(const std::string& arrayJob,
                                               const std::string& jobFolder,
                                               const std::string& scenesFolder,
                                               const SlurmOptions& options,
                                               const std::string& script) {
    auto arguments = CommonArguments(scenesFolder, options);
    // Without --kill-on-invalid-dep a job whose array failed would wait in the queue forever.
    arguments.insert(arguments.begin() + 1,
                     {"--dependency=afterok:" + arrayJob, "--kill-on-invalid-dep=yes",
                      "--job-name=arbolith-merge",
                      "--output=" + JoinPath(jobFolder, "slurm-finish.out")});
    arguments.push_back(script);
    return arguments;
}

std::string ParsableJobId(const std::string& output) {
    // Only the first line counts, and anything after ";" is dropped: "12;cluster" gives "12",
    // while an empty or non-numeric id gives "".
    const std::string line = Trimmed(output.substr(0, output.find('\n')));
    const std::string id = line.substr(0, line.find(';'));
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) return "";
    return id;
}

SubmittedJob SubmitJob(CommandRunner& runner, const std::vector<std::string>& arguments) {
    const CommandResult result = runner.Run("sbatch", arguments);
    SubmittedJob submitted;
    // A program that could not start and a nonzero exit are both reported as a refusal, with the
    // description prefixed for the user.
    if (!result.started || result.exitCode != 0) {
        submitted.Status = RunStatus::Failed;
        submitted.Error = RefusalReport("sbatch", result, "SubmitJob");
        submitted.Error->description =
            "The cluster refused the job: " + submitted.Error->description;
        return submitted;
    }
    // sbatch can exit with 0 and still print no readable id; that is a failure too, and its output
    // goes into the message.
    submitted.JobId = ParsableJobId(result.out);
    if (submitted.JobId.empty()) {
        submitted.Status = RunStatus::Failed;
        submitted.Error = ErrorReport{"sbatch gave no job id: " + Trimmed(result.out),
                                      kErrorBadFormat, "SubmitJob", ""};
    }
    return submitted;
}

QueuedJobStates QueuedStates(CommandRunner& runner, const std::vector<std::string>& jobIds) {
    QueuedJobStates queued;
    const CommandResult result = runner.Run(
        "squeue", {"--noheader", "--array", "--jobs=" + Joined(jobIds), "--format=%i %T"});
    if (!result.started || result.exitCode != 0) {
        // squeue refuses ids the controller has already forgotten: those jobs left the queue.
        if (result.started && result.err.find("Invalid job id") != std::string::npos) return queued;
        queued.Status = RunStatus::Failed;
        queued.Error = RefusalReport("squeue", result, "QueuedStates");
        return queued;
    }
    std::istringstream lines(result.out);
    std::string id;
    std::string state;
    while (lines >> id >> state) queued.States[id] = state;
    return queued;
}

RunOutcome CancelJobs(CommandRunner& runner, const std::vector<std::string>& jobIds) {
    // All the ids go into one scancel call.
    const CommandResult result = runner.Run("scancel", jobIds);
    if (result.started && result.exitCode == 0) return {};
    return RunOutcome::Failure(RefusalReport("scancel", result, "CancelJobs"));
}

ClusterNodes ClusterNodeCount(CommandRunner& runner, const std::string& partition) {
    // --Node prints one line for each node in each partition, so a node in several partitions
    // appears more than once; the set below counts it once.
    std::vector<std::string> arguments = {"--noheader", "--Node", "--format=%N"};
    if (!partition.empty()) arguments.push_back("--partition=" + partition);
    const CommandResult result = runner.Run("sinfo", arguments);
    ClusterNodes nodes;
    if (!result.started || result.exitCode != 0) {
        nodes.Status = RunStatus::Failed;
        nodes.Error = RefusalReport("sinfo", result, "ClusterNodeCount");
        return nodes;
    }
    std::istringstream lines(result.out);
    std::set<std::string> names;
    std::string node;
    while (lines >> node) names.insert(node);
    // When sinfo prints nothing, the count is 0 and the call still succeeds.
    nodes.Count = static_cast<int>(names.size());
    return nodes;
}

} // namespace arbolith
