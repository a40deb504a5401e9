#pragma once
// Adding, renaming and deleting trajectories and their points, as the Trajectories window does.
// Indexes and point numbers are 1-based; 0 stands for none.

#include "core/scene_state.h"
#include "core/ui.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace arbolith {

// The name a new trajectory is offered or given: "Blank Trajectory #" and its number-to-be.
std::string BlankTrajectoryName(const SceneState& scene);

// Appends a trajectory without points and returns its index. With askName an input box offers
// the blank name; Cancel or an empty answer adds nothing and returns 0.
std::int32_t AddTrajectory(SceneState& scene, bool askName, Ui& ui);

// Removes the trajectory and returns the index to show next: the one that moved into its place,
// else the last. When none remain a blank trajectory is added, so there is always one to show.
// Returns 0 (and changes nothing) for an index that names no trajectory.
std::int32_t DeleteTrajectory(SceneState& scene, std::int32_t index);

// Renames the first trajectory called shownName after an input box; false when nothing changed.
bool RenameTrajectory(SceneState& scene, std::string_view shownName, Ui& ui);

// Inserts a copy of point k behind it (an all-zero first point when k is 0) and returns the new
// point's number. A k past the end is taken as the last point.
std::int32_t AddPoint(Trajectory& trajectory, std::int32_t k);

// Removes point k and returns the point to show next: the one that followed, or the new last
// point, 0 when none is left. No value when k names no point (nothing is removed).
std::optional<std::int32_t> DeletePoint(Trajectory& trajectory, std::int32_t k);

} // namespace arbolith
