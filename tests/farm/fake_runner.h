#pragma once
// A command runner that answers from a script and keeps every command it was given.

#include "farm/slurm.h"

#include <deque>
#include <string>
#include <vector>

namespace arbolith::testing {

class FakeRunner : public CommandRunner {
  public:
    CommandResult Run(const std::string& program,
                      const std::vector<std::string>& arguments) override;
    void Answer(CommandResult result) { answers.push_back(std::move(result)); }
    static CommandResult Output(const std::string& out, int exitCode = 0,
                                const std::string& err = "");

    std::deque<CommandResult> answers;
    std::vector<std::vector<std::string>> calls; // program first
};

} // namespace arbolith::testing
