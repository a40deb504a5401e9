#pragma once
// Shared pieces of the trajectory operations (internal to the animation library).

#include "core/scene_state.h"
#include "core/ui.h"

#include <cstdint>
#include <optional>
#include <string>

namespace arbolith::operation_steps {

// The number at the start of the input box's answer in single precision; no value on Cancel.
std::optional<float> AskNumber(Ui& ui, const std::string& prompt, const std::string& defaultText);

void Warn(Ui& ui, const std::string& text);

// Heading and pitch from position and target (bank kept) / target from heading and pitch.
void ReAim(TrajectoryPoint& point);
void ReTarget(TrajectoryPoint& point);

// Appends built under a name from an input box, or replaces the current trajectory with it on
// Cancel (its name included).
void NamingStep(SceneState& scene, std::int32_t current, Trajectory built, Ui& ui);

// Operations that build a new trajectory record. Each returns true when it ran to its end.
bool ExtractLookAtPath(SceneState& scene, std::int32_t current, Ui& ui);                  // 1
bool InterpolateTrajectory(SceneState& scene, std::int32_t current, bool smooth, Ui& ui); // 7, 8
bool SpaceEquallyAlongLength(SceneState& scene, std::int32_t current, Ui& ui);            // 11
bool SpaceBySpeed(SceneState& scene, std::int32_t current, Ui& ui);                       // 12
bool LookAtAnotherTrajectory(SceneState& scene, std::int32_t current, Ui& ui);            // 13

} // namespace arbolith::operation_steps
