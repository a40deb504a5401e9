#pragma once
// The commands of arbolith-cli. Each runs the same engines as the desktop program.

#include "cli/cli_session.h"

#include <set>
#include <string>
#include <vector>

namespace arbolith::cli {

enum ExitCode { kExitSuccess = 0, kExitFailure = 1, kExitUsage = 2 };

struct Command {
    std::string name;
    std::string usage;           // the words after the command name
    std::size_t positionalCount; // exact number of positional arguments
    std::string positionalWhat;  // what they are, for the usage error
    std::string summary;         // one line
    std::string help;            // what the options do
    std::set<std::string> flags;
    std::set<std::string> options;
    int (*run)(CliSession& session);
};

const std::vector<Command>& Commands();

int RunTerrain(CliSession& session);
int RunResave(CliSession& session);
int RunPlace(CliSession& session);
int RunBoulder(CliSession& session);
int RunExportTgs(CliSession& session);
int RunImportTgs(CliSession& session);
int RunScript(CliSession& session);
int RunRender(CliSession& session);
int RunQueue(CliSession& session);
int RunRunQueue(CliSession& session);
int RunMerge(CliSession& session);
int RunAnimate(CliSession& session);
int RunFarm(CliSession& session);
int RunImportModel(CliSession& session);
int RunExportGltf(CliSession& session);

// A number with at least 6 significant digits for result lines.
std::string ResultNumber(double value);

} // namespace arbolith::cli
