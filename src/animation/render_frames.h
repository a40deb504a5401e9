#pragma once
// "Render Selected Frame(s)": one scene script and one queued INI file (with its batch lines) per
// selected animation frame. The window first copies the camera and render type into the scene.

#include "animation/animation_frames.h"
#include "core/run_outcome.h"
#include "core/scene_state.h"
#include "core/settings_store.h"
#include "core/ui.h"
#include "placement/image_map.h"
#include "render/render_options.h"

#include <cstdint>
#include <string>
#include <vector>

namespace arbolith {

struct FrameRenderRequest {
    std::string CameraPath;     // the camera path list's text
    std::string FPSField;       // the FPS field's text
    std::vector<bool> Selected; // one entry per frame line, frame 1 first
};

// Done: every selected frame is queued. Cancelled: the user aborted; the frames before the
// cancelled one are queued. Failed: an error was reported; the frames before it are queued.
struct FrameRenderResult : RunOutcome {
    bool NoCameraPath = false;        // Failed: refused with a warning before anything was written
    FrameFields Fields;               // what the FPS, frame count and time fields show now
    std::vector<std::int32_t> Queued; // frames whose script and INI file were written
};

// Exports the heightfield when it is not current, reads the FPS field, places the objects,
// evaluates the flight paths and writes each selected frame in order.
FrameRenderResult RenderSelectedFrames(SceneState& scene, const FrameRenderRequest& request,
                                       const RenderOptions& options, const SettingsStore& settings,
                                       Ui& ui, const ImageMapPicture* imageMap = nullptr,
                                       const ScriptClock& clock = LocalTimeNow);

} // namespace arbolith
