#pragma once
// How an engine's run ended. Every engine result starts with a RunOutcome and adds what the run
// did (counts, warnings); the engine keeps the Ui for progress, cancelling and questions, and the
// front end words the result: the desktop in message boxes, the command line in its output
// lines and exit status.

#include "core/error_report.h"

#include <optional>

namespace arbolith {

enum class RunStatus {
    Done,      // the run completed
    Cancelled, // the user aborted; the output holds what was done so far
    Failed,    // Error says why
};

struct RunOutcome {
    RunStatus Status = RunStatus::Done;
    std::optional<ErrorReport> Error; // set when Status is Failed

    bool Done() const { return Status == RunStatus::Done; }
};

} // namespace arbolith
