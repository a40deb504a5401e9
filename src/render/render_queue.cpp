/*
 * Clears the render queue folder under the program folder. Its INI files are found
 * case-insensitively, the user is asked once, and then those files and Start.txt are deleted, with
 * any removal error ignored.
 */
#include "render/render_queue.h"

#include "core/paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace arbolith {

namespace {

bool IsIniFile(const fs::directory_entry& entry) {
    std::error_code ec;
    if (!entry.is_regular_file(ec)) return false;
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".ini";
}

std::vector<fs::path> QueuedIniFiles(const std::string& queue) {
    std::vector<fs::path> files;
    std::error_code ec;
    // A folder that is missing or unreadable ends the loop at once. The list is then empty, and
    // ClearQueue returns true without asking.
    for (fs::directory_iterator it(queue, ec), end; !ec && it != end; it.increment(ec)) {
        if (IsIniFile(*it)) files.push_back(it->path());
    }
    return files;
}

} // namespace

bool ClearQueue(const SceneState& scene, Ui& ui) {
    const std::string queue = JoinPath(scene.ProgramFolder, "Queue");
    const auto files = QueuedIniFiles(queue);
    if (files.empty()) return true;
    if (ui.Ask("Do you want to remove the items currently in the queue?", Buttons::OkCancel,
               MessageIcon::Question, "Arbolith", Answer::Ok) != Answer::Ok) {
        return false;
    }
    std::error_code ec;
    // Each removal's error is dropped, so a file that cannot be deleted still lets the caller go
    // on.
    for (const auto& file : files) fs::remove(file, ec);
    fs::remove(fs::path(queue) / "Start.txt", ec);
    return true;
}

} // namespace arbolith
