#pragma once
// The farm's command runner on QProcess: an argument list, never a shell; waits for the
// command (the Slurm client commands answer within seconds).

#include "farm/slurm.h"

namespace arbolith {

class QtCommandRunner : public CommandRunner {
  public:
    explicit QtCommandRunner(int timeoutMs = 60000) : timeoutMs_(timeoutMs) {}
    CommandResult Run(const std::string& program,
                      const std::vector<std::string>& arguments) override;

  private:
    int timeoutMs_;
};

} // namespace arbolith
