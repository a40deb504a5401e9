#pragma once
// The trapezoid test of the altitude and slope distributions.

#include "core/scene_state.h"

namespace arbolith {

// Probability 0 below a and from d on, rising from a to b, 1 from b to c, falling from c to d.
// Always draws one value from the chain (so the draw order never depends on v) and accepts
// when the probability reaches it. Probability 1 always accepts and 0 always rejects, even
// though a chain value can exceed 1 or be 0.
bool ProbabilityAccept(SceneState& scene, float v, float a, float b, float c, float d);

} // namespace arbolith
