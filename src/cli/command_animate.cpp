#include "animation/flight_paths.h"
#include "animation/render_frames.h"
#include "cli/commands.h"
#include "cli/render_arguments.h"
#include "core/number_text.h"
#include "render/pov_ini.h"

#include <ostream>

namespace arbolith::cli {

namespace {

int FrameNumber(const std::string& text) {
    const auto number = ParseNumber(text);
    if (!number || *number < 1 || *number != static_cast<int>(*number)) {
        throw UsageError("--frames takes frame numbers and ranges such as 1-120 or 5,10,15");
    }
    return static_cast<int>(*number);
}

// Marks the frames of a list such as "1-10,15,20-22"; frames past the end are a usage error.
std::vector<bool> SelectFrames(const std::string& list, std::size_t frameCount) {
    std::vector<bool> selected(frameCount, false);
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        const std::string part = list.substr(start, end - start);
        const auto dash = part.find('-');
        const int first = FrameNumber(part.substr(0, dash));
        const int last = dash == std::string::npos ? first : FrameNumber(part.substr(dash + 1));
        if (last < first || static_cast<std::size_t>(last) > frameCount) {
            throw UsageError("--frames: the animation has frames 1 to " +
                             std::to_string(frameCount));
        }
        for (int frame = first; frame <= last; ++frame) {
            selected[static_cast<std::size_t>(frame - 1)] = true;
        }
        start = end + 1;
    }
    return selected;
}

} // namespace

int RunAnimate(CliSession& session) {
    if (!session.LoadScene(session.args.Positional()[0])) return kExitFailure;
    SceneState& scene = session.scene;
    const std::int32_t path = session.CameraPath();
    if (path == 0) return kExitFailure;
    const std::string cameraPath = session.args.Value("--camera-path").value_or("");
    const auto frameCount = static_cast<std::size_t>(GetFlightPathLength(scene, path));
    if (frameCount == 0) {
        session.err << "The flight path \"" << cameraPath << "\" has no frames.\n";
        return kExitFailure;
    }
    ApplyRenderType(scene, session.args);
    FrameRenderRequest request;
    request.CameraPath = cameraPath;
    request.FPSField = session.args.Value("--fps").value_or(PForm(scene.FPS));
    request.Selected = session.args.Value("--frames")
                           ? SelectFrames(*session.args.Value("--frames"), frameCount)
                           : std::vector<bool>(frameCount, true);
    const RenderOptions options = RenderOptionsFrom(session.args, false);
    const FrameRenderResult result =
        RenderSelectedFrames(scene, request, options, session.store, session.ui, session.ImageMap());
    for (const std::int32_t frame : result.Queued) {
        session.out << IniFilePath(scene, true, frame) << "\n";
    }
    return result.status == FrameRenderResult::Status::Done ? kExitSuccess : kExitFailure;
}

} // namespace arbolith::cli
