#pragma once
// The batch scripts sbatch runs on the nodes: the task array's script renders the INI file of
// its task with POV-Ray and leaves the exit status in a file; the finish script joins bands and
// merges. Every path and argument is single-quoted, so nothing in them reaches the shell as code.

#include "farm/farm_job.h"

#include <string>
#include <vector>

namespace arbolith {

// text in single quotes, each ' written as '\''.
std::string ShellQuote(const std::string& text);

// One command line per task (program first), run in the Scenes folder.
std::string TaskScriptText(const FarmJob& job,
                           const std::vector<std::vector<std::string>>& commands,
                           const std::string& scenesFolder);

// Runs the commands one after another (stopping at the first failure) in the Scenes folder,
// their output into the finish log, and leaves the exit status in the finish exit file.
std::string FinishScriptText(const FarmJob& job,
                             const std::vector<std::vector<std::string>>& commands,
                             const std::string& scenesFolder);

// Writes an executable script through a temporary file; 0 or the errno value.
int WriteScript(const std::string& path, const std::string& text);

} // namespace arbolith
