#pragma once
// The process launcher on QProcess::startDetached: an argument list, never a shell, and the
// program keeps running when Arbolith closes.

#include "render/pov_launcher.h"

namespace arbolith {

class QtProcessLauncher : public ProcessLauncher {
  public:
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& workingFolder, std::string& error) override;
};

} // namespace arbolith
