/*
 * Keeps the scene's recent-file list in step with the settings store, with one key per slot named
 * "1" upward; a slot missing from the store reads as empty text.
 */
#include "core/recent_files.h"

#include "core/settings_store.h"

namespace arbolith {

namespace {
constexpr const char* kSection = "RecentFiles";
}

void LoadRecentFiles(SceneState& scene, const SettingsStore& store) {
    for (int i = 0; i < kRecentFileCount; ++i) {
        scene.RecentFiles[static_cast<std::size_t>(i)] =
            store.Get(kSection, std::to_string(i + 1), "");
    }
}

void SaveRecentFiles(const SceneState& scene, SettingsStore& store) {
    for (int i = 0; i < kRecentFileCount; ++i) {
        store.Set(kSection, std::to_string(i + 1), scene.RecentFiles[static_cast<std::size_t>(i)]);
    }
}

void AddRecentFile(SceneState& scene, SettingsStore& store) {
    auto& files = scene.RecentFiles;
    const std::string& path = scene.WorldFileName;
    // The path is already first, so nothing moves and nothing is saved.
    if (files[0] == path) return;
    std::size_t position = kRecentFileCount - 1; // not in the list: the oldest entry falls off
    for (std::size_t i = 0; i < files.size(); ++i) {
        // When the path appears more than once, the last match decides the position.
        if (files[i] == path) position = i;
    }
    // Entries above the position shift down by one and the rest stay. For example, a path found at
    // 3 moves entries 0 to 2 into slots 1 to 3.
    for (std::size_t i = position; i > 0; --i) files[i] = files[i - 1];
    files[0] = path;
    SaveRecentFiles(scene, store);
}

} // namespace arbolith
