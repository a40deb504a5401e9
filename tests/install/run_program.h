#pragma once
// Runs an outside program (an installed Arbolith, a validator, a packaging tool) and captures
// what it printed.

#include <string>
#include <vector>

namespace arbolith::testing {

struct ProgramResult {
    int exitCode = -1; // -1: could not be started or did not exit normally
    std::string out;
    std::string err;
};

// Runs words[0] (searched on PATH when it has no slash) with the other words as arguments, no
// shell. env entries "NAME=value" are set and bare "NAME" entries are removed for the child.
ProgramResult RunProgram(const std::vector<std::string>& words,
                         const std::vector<std::string>& env = {});

// The program's path on PATH, or "" when it is not installed.
std::string FindTool(const std::string& name);

} // namespace arbolith::testing
