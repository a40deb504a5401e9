#pragma once
// The .sce scene file: key=value lines in blocks, written whole and read tolerantly.

#include "core/scene_state.h"

#include <ctime>
#include <string>
#include <string_view>

namespace arbolith {

class Ui;
class SettingsStore;

// The long date of the header, e.g. "Saturday, December 12, 2026".
std::string LongDateText(std::time_t when);

// The whole file text for the scene (CR LF lines).
std::string SceneFileText(const SavedScene& scene, const std::string& longDate);

// Saves the scene; an empty path means WorldFileName. The previous file survives a failed save.
// An empty longDate means today. Returns false after showing the error report.
bool WriteSceneFile(SavedScene& scene, const std::string& path, Ui& ui,
                    const std::string& longDate = {});

// Loads a scene file into the saved scene: the lists are replaced, scalars the file leaves out
// keep their values. Returns false when the file could not be read or a value stopped the load
// (the error report has been shown).
bool ReadSceneFile(SavedScene& scene, const std::string& path, Ui& ui);
// The same from the file's text; source names it in the error report. WorldFileName and
// POVFile are left to the caller.
bool ReadSceneText(SavedScene& scene, std::string_view text, const std::string& source, Ui& ui);

// What every front end does around the file itself: a loaded scene drops the placed copies of
// the previous one, and a loaded or saved scene's path goes to the top of the recent files.
// Announcing the new scene (and re-reading its terrain) is the front end's own step.
bool OpenSceneFile(SceneState& scene, const std::string& path, Ui& ui, SettingsStore& store);
bool SaveSceneFile(SceneState& scene, const std::string& path, Ui& ui, SettingsStore& store,
                   const std::string& longDate = {});

} // namespace arbolith
