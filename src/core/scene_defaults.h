#pragma once
// Start-up values of the scene and the templates new list elements are copied from.

#include "core/scene_state.h"

#include <string>

namespace arbolith {

// Applies every start-up default, the world settings the Landscape Settings window starts with
// included. programFolder is the folder the working folders live under.
void ApplyStartupDefaults(SceneState& scene, const std::string& programFolder);

// A uniform value in [0, 1) for template seeds; independent of the placement chain.
float TemplateRandom();

// Appends a copy of the matching template and returns the new element's 1-based index.
std::int32_t AddObjectSet(SceneState& scene);
std::int32_t AddFogLayer(SceneState& scene);
std::int32_t AddCloudLayer(SceneState& scene);

} // namespace arbolith
