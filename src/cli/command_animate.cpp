/*
 * Queues one render per selected frame along the flight path named by --camera-path, then prints
 * the queued INI path of each frame. The frames come from --frames or default to every frame of
 * the path, and the fps comes from --fps or from the scene.
 */
#include "animation/flight_paths.h"
#include "animation/render_frames.h"
#include "cli/commands.h"
#include "cli/frame_list.h"
#include "cli/render_arguments.h"
#include "core/number_text.h"
#include "render/pov_ini.h"

#include <ostream>

namespace arbolith::cli {

int RunAnimate(CliSession& session) {
    if (!session.LoadScene(session.args.Positional()[0])) return kExitFailure;
    SceneState& scene = session.scene;
    const std::int32_t path = session.CameraPath();
    if (path == 0) return kExitFailure;
    const std::string cameraPath = session.args.Value("--camera-path").value_or("");
    // A path of length 0 is refused before the render type is applied or anything is queued.
    const auto frameCount = static_cast<std::size_t>(GetFlightPathLength(scene, path));
    if (frameCount == 0) {
        session.err << "The flight path \"" << cameraPath << "\" has no frames.\n";
        return kExitFailure;
    }
    ApplyRenderType(scene, session.args);
    FrameRenderRequest request;
    request.CameraPath = cameraPath;
    // Without --fps the scene's FPS is formatted with PForm, so the request always carries text.
    request.FPSField = session.args.Value("--fps").value_or(PForm(scene.FPS));
    // For a path of 10 frames without --frames, all 10 entries are true.
    request.Selected = session.args.Value("--frames")
                           ? SelectFrames(*session.args.Value("--frames"), frameCount)
                           : std::vector<bool>(frameCount, true);
    const RenderOptions options = RenderOptionsFrom(session.args, false);
    const FrameRenderResult result = RenderSelectedFrames(scene, request, options, session.store,
                                                          session.ui, session.ImageMap());
    // The queued frames are printed before the result is checked, so a partial run still lists
    // what it queued.
    for (const std::int32_t frame : result.Queued) {
        session.out << IniFilePath(scene, true, frame) << "\n";
    }
    return result.Done() ? kExitSuccess : kExitFailure;
}

} // namespace arbolith::cli
