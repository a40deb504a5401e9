/*
 * Builds the Generate Animation window's frame list, its FPS, frame count and time fields, its
 * frame thinning, and the still camera's position at a chosen frame. GetFPS and MoveCameraToFrame
 * both write scene.AnimationFrameCount. MoveCameraToFrame sets it before calling CalcFlightPaths,
 * so that every path is sampled for exactly the listed frames before one of those samples is read.
 */
#include "animation/animation_frames.h"

#include "animation/flight_paths.h"
#include "core/number_text.h"

#include <algorithm>
#include <cmath>

namespace arbolith {

std::string FrameLineText(std::int32_t frame) { return "FRAME " + FormatNumber(frame, "0000"); }

std::vector<std::string> FrameLines(const SceneState& scene, std::int32_t p) {
    std::vector<std::string> lines;
    // A path longer than kMaxAnimationFrames yields no lines rather than millions of them. Index
    // 0, or one naming no path, has length 0 and also yields none.
    if (!FlightPathLengthProblem(scene, p).empty()) return lines;
    const std::int32_t frames = GetFlightPathLength(scene, p);
    // The max keeps a negative count from turning into a huge size_t.
    lines.reserve(static_cast<std::size_t>(std::max(frames, 0)));
    for (std::int32_t frame = 1; frame <= frames; ++frame) lines.push_back(FrameLineText(frame));
    return lines;
}

FrameFields GetFPS(SceneState& scene, std::string_view fpsField, std::int32_t frameLineCount) {
    FrameFields fields;
    fields.FPS = std::string(fpsField);
    scene.FPS = LeadingSingle(fpsField);
    // Time runs forward only: a negative rate is refused as 0 is.
    if (!(scene.FPS > 0) || !std::isfinite(scene.FPS)) {
        scene.FPS = kDefaultFPS;
        fields.FPS = "15";
    }
    scene.AnimationFrameCount = frameLineCount;
    fields.FrameCount = std::to_string(frameLineCount);
    // For example, 100 frame lines at 15 fps give 6.666…, which is shown as "6.67".
    fields.TotalTime = FormatNumber(static_cast<double>(frameLineCount) / scene.FPS, "0.00");
    return fields;
}

void SelectEveryNthFrame(std::vector<bool>& selected, std::string_view nText) {
    // Clamped so that the conversion stays defined; no frame number comes near the bound.
    const double whole = std::clamp(std::trunc(LeadingDouble(nText)), -1e15, 1e15);
    auto n = static_cast<long long>(whole);
    // A negative n acts like its absolute value, because frame % -3 is 0 exactly for the multiples
    // of 3.
    if (n == 0) n = 1;
    for (std::size_t i = 0; i < selected.size(); ++i) {
        const auto frame = static_cast<long long>(i + 1);
        // The && means this can only clear entries. A frame that was unselected stays unselected.
        selected[i] = selected[i] && frame % n == 0;
    }
}

bool MoveCameraToFrame(SceneState& scene, std::string_view cameraPathName,
                       std::int32_t frameLineCount, std::int32_t frame) {
    // The path index and the frame count are stored even when the call then returns false.
    scene.CameraPathIndex = FindFlightPath(scene, cameraPathName);
    scene.AnimationFrameCount = frameLineCount;
    if (scene.CameraPathIndex == 0 || frame < 1 || frame > frameLineCount) return false;
    // Every path is re-evaluated for the frame count just set, so path.FramePoints holds an entry
    // for this frame.
    CalcFlightPaths(scene);
    const FlightPath& path = Element(scene.FlightPaths, scene.CameraPathIndex);
    const TrajectoryPoint s = Element(path.FramePoints, frame);
    scene.Camera = ToSingleVector({s.PosX, s.PosY, s.PosZ, 0, 0, 0});
    scene.Target = ToSingleVector({s.TarX, s.TarY, s.TarZ, 0, 0, 0});
    scene.Direction = ToSingleVector({s.DirX, s.DirY, s.DirZ, 0, 0, 0});
    scene.CameraZoom = static_cast<float>(s.Zoom);
    return true;
}

} // namespace arbolith
