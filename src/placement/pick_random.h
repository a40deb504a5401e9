#pragma once
// The program's chained random generator. Every seeded draw in the program comes from this one
// chain, so the same seeds give the same placements, waves and rocks.

#include "core/scene_state.h"

namespace arbolith {

// Reseeds the chain with seed when seed > 0, then draws: RandomState becomes
// U(RandomState) + RandomState / 10000 and is returned. With seed 0 it continues the chain.
// Values lie in [0, 1 + previous state / 10000). It also reseeds the plain uniform generator
// (UniformRandom) from the state it started from.
float PickRandom(SceneState& scene, float seed);

// A plain uniform value in [0, 1) that continues the sequence of the last reseeding by
// PickRandom; it does not move the chain.
float UniformRandom(SceneState& scene);

} // namespace arbolith
