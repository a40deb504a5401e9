#pragma once
// The parts of the saved scene that windows show and edit, which of them two scenes differ in,
// and roughly how much memory a copy of a scene takes (undo steps keep whole copies).

#include "core/scene_state.h"

#include <cstddef>
#include <vector>

namespace arbolith {

enum class ScenePart {
    Terrain,      // heights, terrain file, texture
    ObjectSets,   // the Objects list
    Library,      // the object library
    Trajectories, // trajectories and their points
    FlightPaths,  // flight paths and their spans
    World,        // sun, sky, water, fog and cloud layers
    Camera,       // camera, target, lens, image size and the render's file names
    ImageMap,     // the surface map and its points
};

// The parts in which a and b differ, in the order of ScenePart. The library is never among
// them: it is not part of the saved scene. The scene's own file name is not compared.
std::vector<ScenePart> PartsThatDiffer(const SavedScene& a, const SavedScene& b);

// Bytes a copy of the scene holds: the object itself and every string and list it owns.
std::size_t SceneCopyBytes(const SavedScene& scene);

} // namespace arbolith
