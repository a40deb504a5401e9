#pragma once
// The POV-Ray scene script of one render pass (the scene's CurrentRenderType) for a still image
// or one animation frame: ProgramFolder/Scenes/<PassName>.pov.

#include "core/run_outcome.h"
#include "core/scene_state.h"
#include "core/ui.h"
#include "render/render_options.h"

#include <string>

namespace arbolith {

std::string SceneScriptPath(const SceneState& scene, std::int32_t frame);

// Writes the script (Done, Cancelled or Failed), reporting its own errors through the Ui
// ("Module: Render"). Stores the camera it used in scene.CurrentView. A cancelled object section
// leaves the script incomplete.
RunStatus WriteSceneScript(SceneState& scene, const FrameInputs& frame,
                           const RenderOptions& options, Ui& ui,
                           const ScriptClock& clock = LocalTimeNow);

// "14:05.09 - 3 February 2000"
std::string ScriptTimeStamp(const std::tm& time);

} // namespace arbolith
