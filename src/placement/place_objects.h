#pragma once
// The placement engine: turns every object set into placed copies of its library object.

#include "core/run_outcome.h"
#include "core/scene_state.h"
#include "core/ui.h"
#include "placement/image_map.h"
#include "placement/placement_limit.h"
#include "placement/separation.h"

#include <cstdint>

namespace arbolith {

// Done: a complete run (PlacementCurrent is now true) or, with AlreadyCurrent, nothing to do.
// Cancelled: the list holds what was placed so far. Failed: too many copies, out of memory.
struct PlacementResult : RunOutcome {
    bool AlreadyCurrent = false;
    std::int64_t Placed = 0;   // copies in PlacedInstances
    std::int64_t Failures = 0; // copies given up
};

// Rebuilds PlacedInstances unless PlacementCurrent is set. While SurfaceMapLoaded is set, the
// image map is read again first (imageMap may be null when there is no picture; the candidate
// points then stay as they are). Shows progress through ui; the counts come back in the result
// (ReportPlacement words them). When the sets would make more than mostCopies copies, nothing is
// placed and the error says how many they would make.
PlacementResult PlaceObjects(SceneState& scene, Ui& ui, const ImageMapPicture* imageMap = nullptr,
                             std::int64_t mostCopies = kDefaultMostCopies);

// The same with another separation test in place of the grid (to compare with a reference).
PlacementResult PlaceObjects(SceneState& scene, Ui& ui, const ImageMapPicture* imageMap,
                             SeparationTest& separation,
                             std::int64_t mostCopies = kDefaultMostCopies);

// Marks the placement stale. A placement made before any of these is plainly wrong for the
// render, so each of them calls this: the Objects List window (activated or left), a terrain
// import, a scene load, a water-level change and any change to the image map (painting,
// import, clearing).
inline void InvalidatePlacement(SceneState& scene) { scene.PlacementCurrent = false; }

} // namespace arbolith
