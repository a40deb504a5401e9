#pragma once
// The .sce scene file: key=value lines in blocks, written whole and read tolerantly.

#include "core/scene_state.h"

#include <ctime>
#include <functional>
#include <string>

namespace arbolith {

class Ui;
class SettingsStore;

// What a front end refreshes around a save or load. Every hook is optional.
struct SceneFileHooks {
    std::function<void(const std::string& caption)> setCaption;
    std::function<void()> recentFilesChanged;    // rebuild the recent-file menu
    std::function<void()> refreshCameraAndMerge; // camera and merge values into their windows
    std::function<void()> refreshLandscape;      // world settings window, when shown
    std::function<void()> loadTerrain;           // re-import TerrainFile, redraw, reload image map
    std::function<void()> refreshObjectsList;
    std::function<std::string()> today; // the long date written in the header; default: now
};

// The long date of the header, e.g. "Saturday, December 12, 2026".
std::string LongDateText(std::time_t when);

// The whole file text for the scene (CR LF lines).
std::string SceneFileText(const SceneState& scene, const std::string& longDate);

// Saves the scene; an empty path means WorldFileName. The previous file survives a failed save.
// Returns false after showing the error report.
bool WriteSceneFile(SceneState& scene, const std::string& path, Ui& ui, SettingsStore& store,
                    const SceneFileHooks& hooks = {});

// Loads a scene file into the scene and refreshes what depends on it. Returns false when the
// file could not be read or a value stopped the load (the error report has been shown).
bool ReadSceneFile(SceneState& scene, const std::string& path, Ui& ui, SettingsStore& store,
                   const SceneFileHooks& hooks = {});

} // namespace arbolith
