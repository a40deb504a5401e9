#pragma once
// The six most recently used scene paths, most recent first, kept in section "RecentFiles".

#include "core/scene_state.h"

namespace arbolith {

class SettingsStore;

void LoadRecentFiles(SceneState& scene, const SettingsStore& store);
void SaveRecentFiles(const SceneState& scene, SettingsStore& store);

// Puts WorldFileName at the top of the list without duplicating it, then saves the list.
void AddRecentFile(SceneState& scene, SettingsStore& store);

} // namespace arbolith
