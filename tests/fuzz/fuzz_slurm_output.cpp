// What sbatch, squeue, sinfo and scancel answer, as the farm reads it.

#include "farm/slurm.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"

namespace arbolith::fuzz {

namespace {

// Answers every command with the same output.
class CannedRunner : public CommandRunner {
  public:
    explicit CannedRunner(CommandResult result) : result_(std::move(result)) {}
    CommandResult Run(const std::string&, const std::vector<std::string>&) override {
        return result_;
    }

  private:
    CommandResult result_;
};

} // namespace

int FuzzSlurmOutput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte: whether the program started and its exit status; then standard output,
    // a zero byte and standard error.
    CommandResult result;
    result.started = (data[0] & 0x80) == 0;
    result.exitCode = data[0] & 0x03;
    const std::string_view rest = AsText(data + 1, size - 1);
    const std::size_t split = rest.find('\0');
    result.out = std::string(rest.substr(0, split));
    if (split != std::string_view::npos) result.err = std::string(rest.substr(split + 1));
    if (!result.started) result.startError = "No such file or directory";
    CannedRunner runner(result);

    ParsableJobId(result.out);
    (void)SubmitJob(runner, {"--parsable", "job.sh"});
    (void)QueuedStates(runner, {"12", "13"});
    (void)ClusterNodeCount(runner, "");
    (void)CancelJobs(runner, {"12"});
    return 0;
}

} // namespace arbolith::fuzz
