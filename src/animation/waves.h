#pragma once
// Vibrations of flight-path spans: wave shapes over animation time and the offset or rotation
// they give a frame.

#include "core/scene_state.h"

#include <cstdint>
#include <string_view>

namespace arbolith {

// The wave's value at frame (time frame / scene.FPS seconds) for frequency f in Hz. "RANDOM"
// draws the next value of the scene's random chain; an unknown name gives 0.
double WaveValue(SceneState& scene, std::string_view name, std::int32_t frame, double f);

// The vibration record of a frame: PosX/Y/Z the lateral offset, DirX/Y/Z the rotation in
// degrees. Both waves are drawn every frame whatever the interference type.
TrajectoryPoint GetInterference(SceneState& scene, std::int32_t frame,
                                const FlightPathTrajectory& span);

} // namespace arbolith
