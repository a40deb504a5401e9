#pragma once
// The Generate Animation window's logic: frame lines, frames per second, thinning the frame
// selection and moving the still camera to a frame of the camera flight path.

#include "core/scene_state.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace arbolith {

constexpr float kDefaultFPS = 15;

// "FRAME " and the frame number with at least four digits: "FRAME 0012".
std::string FrameLineText(std::int32_t frame);

// One line per frame of the camera path p (frames 1 .. GetFlightPathLength); none for p = 0 and
// for a path beyond the frame bound (FlightPathLengthProblem says why).
std::vector<std::string> FrameLines(const SceneState& scene, std::int32_t p);

// The texts of the window's FPS, FrameCount and TotalTime fields after GetFPS.
struct FrameFields {
    std::string FPS;
    std::string FrameCount;
    std::string TotalTime;
};

// Reads the FPS field into scene.FPS (0, a negative rate or text that is not a number becomes 15,
// and the field shows "15") and sets scene.AnimationFrameCount to the number of frame lines. The
// time shows two decimals ("6.67").
FrameFields GetFPS(SceneState& scene, std::string_view fpsField, std::int32_t frameLineCount);

// Keeps a frame selected only when it was selected and its number is a multiple of the whole
// number at the start of nText (0 counts as 1). Never selects a frame.
void SelectEveryNthFrame(std::vector<bool>& selected, std::string_view nText);

// Evaluates the flight paths for frameLineCount frames and puts the still camera (position,
// target, direction with their locks cleared, zoom) where the camera path is at frame. Returns
// false, changing no camera value, when cameraPathName names no flight path or frame is not
// one of the frames.
bool MoveCameraToFrame(SceneState& scene, std::string_view cameraPathName,
                       std::int32_t frameLineCount, std::int32_t frame);

} // namespace arbolith
