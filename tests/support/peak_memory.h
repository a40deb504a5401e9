#pragma once
// The test program's peak resident memory, to show that a refusal came before an allocation:
// the peak after a refused input minus the peak before it is what the refusal cost.

#include <sys/resource.h>

namespace arbolith::testing {

inline long PeakMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024; // kilobytes on Linux
}

} // namespace arbolith::testing
