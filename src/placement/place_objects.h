#pragma once
// The placement engine: turns every object set into placed copies of its library object.

#include "core/scene_state.h"
#include "core/ui.h"
#include "placement/image_map.h"
#include "placement/placement_limit.h"
#include "placement/separation.h"

#include <cstdint>

namespace arbolith {

struct PlacementResult {
    enum class Status {
        Placed,         // a complete run; PlacementCurrent is now true
        AlreadyCurrent, // nothing to do
        Cancelled,      // the user aborted; the list holds what was placed so far
        Failed,         // an error was reported (too many copies, out of memory)
    };
    Status status = Status::Placed;
    std::int64_t Failures = 0; // copies given up
};

// Rebuilds PlacedInstances unless PlacementCurrent is set. While SurfaceMapLoaded is set, the
// image map is read again first (imageMap may be null when there is no picture; the candidate
// points then stay as they are). Progress, the copy count and the given-up copies are shown
// through ui. When the sets would make more than mostCopies copies, nothing is placed and the
// refusal says how many they would make.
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
