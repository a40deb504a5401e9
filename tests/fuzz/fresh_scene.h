#pragma once
// A new scene for every input without allocating one: a whole scene state holds the terrain
// grids (a quarter of a megabyte each), whose allocation and first touch would cost the targets
// more than most of their inputs.

#include "core/scene_state.h"

namespace arbolith::fuzz {

// The one scene of this process, set back to what a new scene holds (the startup defaults, in
// the scratch folder) by copying over it, which reuses its buffers.
SceneState& FreshScene();

} // namespace arbolith::fuzz
