#pragma once
// The program's own plug-in modules: the readers that need large libraries (GDAL, assimp) are
// built as shared modules and opened the first time a file of theirs is read, so that every
// other start of the programs skips loading those libraries and what they depend on.
//
// A module exports one C function, kModuleEntry, that takes the interface version its caller
// was built with and returns its table of functions, or nullptr for another version. Modules
// are built with the program and share its C++ types; the version only catches a stale module.

#include "core/run_outcome.h"

#include <string>
#include <vector>

namespace arbolith {

constexpr const char* kModuleEntry = "arbolith_module_functions";
using ModuleEntryFunction = const void* (*)(int interfaceVersion);

struct LoadedModule {
    const void* Functions = nullptr; // the module's table; nullptr when it could not be loaded
    std::string Problem;             // why not: a sentence for the user
};

// Opens fileName (e.g. "arbolith_gdal_reader.so") from the first of ModuleFolders that holds
// it and asks it for its table. The module stays loaded for the rest of the run.
LoadedModule LoadModule(const std::string& fileName, int interfaceVersion);

// Where modules are looked for: the installed module folder relative to the folder of the
// executable (bin/../lib/arbolith), then the folder this build puts them in.
std::vector<std::string> ModuleFolders(const std::string& executablePath);

// A module's side of a table entry: the tables keep plain signatures (a bool and a message
// out-parameter), so a result is passed as its Done() and, for a failure, its description.
inline bool PassOutcome(const RunOutcome& outcome, std::string& error) {
    if (!outcome.Done()) error = outcome.Error ? outcome.Error->description : std::string();
    return outcome.Done();
}

} // namespace arbolith
