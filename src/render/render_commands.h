#pragma once
// The two render commands of the Render Settings window, for both front ends: "Create Script"
// and "Send All To Queue". The window copies its controls into the scene and options first.

#include "core/run_outcome.h"
#include "core/scene_state.h"
#include "core/settings_store.h"
#include "core/ui.h"
#include "placement/image_map.h"
#include "render/pov_launcher.h"
#include "render/render_options.h"

namespace arbolith {

// Both commands show what they did and their errors through the Ui, and return how they ended:
// Cancelled when the user aborted or declined, Failed after an error (Error holds it when the
// step that failed returned one).

// Heightfield (when not current), placement, the script of scene.CurrentRenderType and, with
// "Auto-Render", its INI file and POV-Ray started on it.
RunOutcome CreateScript(SceneState& scene, const RenderOptions& options,
                        const SettingsStore& settings, ProcessLauncher& launcher, Ui& ui,
                        const ImageMapPicture* imageMap = nullptr,
                        const ScriptClock& clock = LocalTimeNow);

// Scripts and queued INI files of the four composite passes; CurrentRenderType ends at 4.
RunOutcome SendAllToQueue(SceneState& scene, const RenderOptions& options,
                          const SettingsStore& settings, Ui& ui,
                          const ImageMapPicture* imageMap = nullptr,
                          const ScriptClock& clock = LocalTimeNow);

} // namespace arbolith
