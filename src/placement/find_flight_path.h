#pragma once

#include "core/scene_state.h"

#include <cstdint>
#include <string_view>

namespace arbolith {

// 1-based index of the first flight path named name, ignoring case; 0 when there is none.
std::int32_t FindFlightPath(const SceneState& scene, std::string_view name);

} // namespace arbolith
