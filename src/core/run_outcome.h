#pragma once
// How an engine's run ended. Every engine result starts with a RunOutcome and adds what the run
// did (counts, warnings); the engine keeps the Ui for progress, cancelling and questions, and the
// front end words the result: the desktop in message boxes, the command line in its output
// lines and exit status.

#include "core/error_report.h"

#include <optional>
#include <utility>

namespace arbolith {

enum class RunStatus {
    Done,      // the run completed
    Cancelled, // the user aborted; the output holds what was done so far
    Failed,    // Error says why
};

struct RunOutcome {
    RunStatus Status = RunStatus::Done;
    // The failure's report, when the engine returns it for the front end to show; engines that
    // show their own errors (and say so) may leave it empty.
    std::optional<ErrorReport> Error;

    bool Done() const { return Status == RunStatus::Done; }

    static RunOutcome Failure(ErrorReport report) {
        return RunOutcome{RunStatus::Failed, std::move(report)};
    }

    // The same for a result that derives from RunOutcome; its own members keep their defaults.
    template <class Result> static Result Failure(ErrorReport report) {
        Result result;
        result.Status = RunStatus::Failed;
        result.Error = std::move(report);
        return result;
    }
};

} // namespace arbolith
