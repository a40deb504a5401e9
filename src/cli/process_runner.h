#pragma once
// Running POV-Ray and waiting for it: the command line renders headless and reports how each
// render ended.

#include "core/run_outcome.h"
#include "render/pov_launcher.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <sys/types.h>
#include <vector>

namespace arbolith::cli {

struct ProcessOutcome {
    int exitCode = -1;     // -1: could not be started or was killed
    std::string errorText; // the head and tail of what the process wrote to stderr
    bool stoppedAtLimit = false;
};

struct CapturedProcess : RunOutcome {
    pid_t Child = -1;
    int ErrorPipe = -1; // the read end of the child's stderr
};

// Starts program (no shell) in workingFolder with stdout discarded and stderr captured; fails
// when it could not be started.
CapturedProcess StartCaptured(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& workingFolder);
// Waits for a child started by StartCaptured and keeps the head and tail of its stderr; a child
// that writes more than messageLimit bytes (0: no limit) is killed.
ProcessOutcome WaitCaptured(pid_t child, int errorPipe, std::uint64_t messageLimit);

// A launcher that runs POV-Ray without a display and waits until it has finished.
class WaitingLauncher : public ProcessLauncher {
  public:
    explicit WaitingLauncher(std::uint64_t messageLimit = 0) : messageLimit_(messageLimit) {}
    RunOutcome Start(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& workingFolder) override;
    bool WaitsForExit() const override { return true; }
    bool ShowsDisplay() const override { return false; }
    bool Started() const { return started_; }
    const ProcessOutcome& Outcome() const { return outcome_; }

  private:
    std::uint64_t messageLimit_ = 0;
    bool started_ = false;
    ProcessOutcome outcome_;
};

// False, after saying why and what to do, when "Run POV-Ray in a sandbox" is on in the
// settings and bubblewrap cannot make the sandbox; commands ask before they render anything.
bool SandboxUsable(const SettingsStore& settings, const std::string& programFolder,
                   std::ostream& err);

// The last lines of a process's error text, POV-Ray's own words about a failure.
std::string LastLines(const std::string& text, std::size_t count);

} // namespace arbolith::cli
