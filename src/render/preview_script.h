#pragma once
// The object preview: one library object on its own, seen from a chosen direction, rendered by
// POV-Ray as ProgramFolder/Scenes/ObjectPreview.

#include "core/scene_state.h"
#include "core/settings_store.h"
#include "core/ui.h"
#include "render/pov_launcher.h"
#include "render/render_options.h"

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

// Script, INI file and POV-Ray start, as the library editor and the boulder generator run them.
bool RenderObjectPreview(const SceneState& scene, std::int32_t object, bool showBox,
                         const RenderOptions& options, const PreviewOptions& preview,
                         const SettingsStore& settings, ProcessLauncher& launcher, Ui& ui);

} // namespace arbolith
