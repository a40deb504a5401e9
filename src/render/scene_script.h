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

// Done once the script is written; Cancelled leaves it incomplete (the object section stopped).
struct SceneScriptResult : RunOutcome {
    bool Still = true;               // a still image's script, not an animation frame's
    std::int64_t TotalObjects = 0;   // placed instances of the scene
    std::int32_t ObjectsInFrame = 0; // instance lines of the object section; 0 without one
};

// Writes the script, reporting its own errors through the Ui ("Module: Render") and returning
// them too. Stores the camera it used in scene.CurrentView.
SceneScriptResult WriteSceneScript(SceneState& scene, const FrameInputs& frame,
                                   const RenderOptions& options, Ui& ui,
                                   const ScriptClock& clock = LocalTimeNow);

// What the front ends say after a script: for a still image with objects in view,
// "Total Scene Objects: 5\rObjects in this frame: 3"; nothing otherwise.
void ReportSceneScript(Ui& ui, const SceneScriptResult& result);

// "14:05.09 - 3 February 2000"
std::string ScriptTimeStamp(const std::tm& time);

} // namespace arbolith
