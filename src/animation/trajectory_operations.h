#pragma once
// The fifteen operations of the Trajectories window on a whole trajectory. They ask their
// questions through the Ui and change SceneState.Trajectories in place.

#include "core/scene_state.h"
#include "core/ui.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace arbolith {

// The entries of the operation list, "< Select Operation to Perform... >" first.
const std::array<std::string_view, 16>& TrajectoryOperationNames();

// Most points operations 7 and 8 build, so that a typing slip cannot exhaust memory.
constexpr std::int32_t kMaxInterpolatedPoints = 100000;

// Runs operation 1..15 (0 shows how to choose one) on the trajectory with 1-based index current.
// Returns true when the window should refill its list and show the last trajectory: after an
// operation that ran to its end, after entry 0, and after operation 1 even when cancelled.
bool DoTrajectoryOperation(SceneState& scene, std::int32_t current, int operation, Ui& ui);

} // namespace arbolith
