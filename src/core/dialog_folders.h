#pragma once
// Where the Open and Import dialogs start: in the folder last chosen for that kind of file, else
// in the program folder's own folder for it (Scenes, Terrains, Textures …), never in whatever
// folder the process happened to start in. The last folders are kept in the settings store.

#include <string>

namespace arbolith {

class SettingsStore;

// The folder a dialog for files kept in programFolder/kindFolder starts in: the last one chosen
// for that kind while it still exists, else programFolder/kindFolder when it exists, else the
// program folder.
std::string DialogStartFolder(const SettingsStore& store, const std::string& programFolder,
                              const std::string& kindFolder);

// Remembers the folder of a file chosen in such a dialog; an empty path (a cancel) changes
// nothing.
void RememberDialogFolder(SettingsStore& store, const std::string& kindFolder,
                          const std::string& chosenPath);

} // namespace arbolith
