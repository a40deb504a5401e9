#pragma once
// Merging library files that the user dropped into the Libraries folder.

#include <string>

namespace arbolith {

struct SceneState;
class Ui;

// Merges every ".olf" file of ProgramFolder/Libraries into the library, rewrites the master
// library file after each and renames the merged file (trees.olf becomes trees.ol_, or
// trees.ol_1 ... when that name is taken) so it is not merged again. Stops, leaving the file in
// place, when the master file cannot be written or the file cannot be renamed. Returns false
// when anything was reported as an error.
bool ImportNewLibraryFiles(SceneState& scene, Ui& ui);

// The name a merged library file is renamed to inside folder: its name minus its last
// character plus "_", with a number appended while that name is taken. Empty when no free
// name was found.
std::string MergedLibraryFileName(const std::string& folder, const std::string& fileName);

} // namespace arbolith
