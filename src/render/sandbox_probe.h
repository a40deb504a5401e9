#pragma once
// Whether bubblewrap can make POV-Ray's sandbox on this machine, and what to tell the user when
// it cannot.

#include <string>

namespace arbolith {

// Not Ready with an empty Bubblewrap: bubblewrap is not installed; with one: it cannot start a
// sandbox here, for Reason.
struct SandboxCheck {
    bool Ready = false;
    std::string Bubblewrap; // the bwrap found on PATH
    std::string Reason;     // bubblewrap's own words when it cannot start
};

// Finds bwrap on PATH and starts an empty sandbox with it. A bwrap that worked once is not
// tried again for the rest of the run; one that failed is, so that enabling user namespaces
// or installing bubblewrap needs no restart.
SandboxCheck CheckSandbox();

// The refusal shown instead of starting POV-Ray: what is wrong, what to install or change, and
// where the option is turned off (turnOffWhere, e.g. "in Tools/Options").
std::string SandboxRefusal(const SandboxCheck& check, const std::string& turnOffWhere);

} // namespace arbolith
