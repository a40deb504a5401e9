#pragma once
// The object preview: one library object on its own, seen from a chosen direction, rendered by
// POV-Ray as ProgramFolder/Scenes/ObjectPreview.

#include "core/scene_state.h"
#include "core/settings_store.h"
#include "core/ui.h"
#include "render/pov_launcher.h"
#include "render/render_options.h"

#include <functional>
#include <string>

namespace arbolith {

// ProgramFolder/Scenes/ObjectPreview, without extension.
std::string PreviewBasePath(const SceneState& scene);

// The preview's camera stands a multiple of the bounding box's size away from it, so an object
// whose box has no size cannot be previewed.
bool HasPreviewBox(const LibraryObject& object);

// Writes ObjectPreview.pov for the 1-based library object; reports its own errors
// ("Module: Render") and returns false after one.
bool WritePreviewScript(const SceneState& scene, std::int32_t object, bool showBox,
                        const PreviewOptions& preview, Ui& ui);

// Copies what the front end's windows show (camera, world) into the scene; empty where the
// scene is already current (command line).
using StoreWindows = std::function<void()>;

// Script, INI file and POV-Ray start, as the library editor and the boulder generator run them.
// The windows are stored before the script and again before the INI file, so both carry what
// the user sees (the season shown, the image size typed).
bool RenderObjectPreview(const SceneState& scene, std::int32_t object, bool showBox,
                         const RenderOptions& options, const PreviewOptions& preview,
                         const SettingsStore& settings, ProcessLauncher& launcher, Ui& ui,
                         const StoreWindows& storeWindows = {});

} // namespace arbolith
