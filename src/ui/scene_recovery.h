#pragma once
// The recovery file autosave writes a modified scene to: one file in the settings folder, never
// the user's own scene file, with the scene it belongs to remembered in the settings store.

#include "core/scene_state.h"

#include <ctime>
#include <optional>
#include <string>

namespace arbolith {

class SettingsStore;

struct RecoveryOffer {
    std::string scenePath; // the scene the changes belong to; empty for one never saved
    std::time_t written = 0;
};

class SceneRecovery {
  public:
    // An empty path turns recovery off.
    SceneRecovery(std::string recoveryPath, SettingsStore& settings);

    const std::string& Path() const { return path_; }
    // Writes the scene through a temporary file and rename; false when it could not be written.
    bool Write(const SavedScene& scene);
    void Remove();
    // A recovery file newer than the scene it belongs to (or whose scene is gone or was never
    // saved) is worth offering.
    std::optional<RecoveryOffer> Pending() const;

  private:
    std::string path_;
    SettingsStore& settings_;
};

} // namespace arbolith
