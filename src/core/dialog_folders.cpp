/*
 * Picks and remembers the start folders of file dialogs, keyed in the DialogFolders section by the
 * kind folder's name. DialogStartFolder falls back from the remembered folder to the program's
 * kind folder to the program folder, and RememberDialogFolder stores the folder of the chosen
 * file.
 */
#include "core/dialog_folders.h"

#include "core/paths.h"
#include "core/settings_store.h"

#include <filesystem>
#include <system_error>

namespace arbolith {

namespace {
constexpr const char* kSection = "DialogFolders";

// Filesystem errors go into the error_code rather than throwing, so a missing or unreadable path
// simply counts as no folder.
bool IsFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}
} // namespace

std::string DialogStartFolder(const SettingsStore& store, const std::string& programFolder,
                              const std::string& kindFolder) {
    const std::string last = store.Get(kSection, kindFolder, "");
    if (IsFolder(last)) return last;
    const std::string own = JoinPath(programFolder, kindFolder);
    if (IsFolder(own)) return own;
    return programFolder;
}

void RememberDialogFolder(SettingsStore& store, const std::string& kindFolder,
                          const std::string& chosenPath) {
    if (chosenPath.empty()) return;
    // The file's parent is stored, not the file: choosing /a/b/scene.x records /a/b, while a bare
    // file name has an empty parent and stores nothing.
    const std::string folder = std::filesystem::path(chosenPath).parent_path().string();
    if (!folder.empty()) store.Set(kSection, kindFolder, folder);
}

} // namespace arbolith
