#pragma once
// The program folder and the working folders under it.

#include "core/run_outcome.h"

#include <string>
#include <vector>

namespace arbolith {

// The working folders, in the order they are created.
const std::vector<std::string>& WorkingFolderNames();

// The program folder: the explicit option, else $ARBOLITH_HOME, else $XDG_DATA_HOME/Arbolith,
// else ~/.local/share/Arbolith.
std::string ResolveProgramFolder(const std::string& explicitFolder);

// Creates each working folder when nothing of that name exists yet. Returns the folders that
// could not be created (empty when all is well).
std::vector<std::string> CreateWorkingFolders(const std::string& programFolder);

// Folder of the starter content: $ARBOLITH_DATA, else the installed folder beside the running
// program (InstalledStarterFolder), else the folder this build was configured with.
std::string StarterContentFolder();

// The starter content an installed program carries: the share folder at the installed place
// relative to the folder of the executable (bin/../share/arbolith), "" when there is none, as for
// a program run from its build folder.
std::string InstalledStarterFolder(const std::string& executablePath);

// Copies the starter content into a program folder that has no library.olf yet; files already
// present are kept. Fails when there is no starter content or copying failed.
RunOutcome SeedProgramFolder(const std::string& programFolder, const std::string& starterFolder);

} // namespace arbolith
