#pragma once
// Where a placed copy stands, as the scene scripts move it: scale, rotation and position in
// POV-Ray axes, for a still image or on its flight path in an animation frame.

#include "core/records.h"
#include "gltfexport/scene_axes.h"

namespace arbolith::gltf {

struct CopyTransform {
    Vec3 scale;    // applied first, along POV-Ray's axes
    Rigid placing; // then this rotation and translation
};

// A copy standing where it was placed.
CopyTransform StillTransform(const PlacedInstance& instance);

// A copy following its flight path: point and offset are the path's entries for the frame.
CopyTransform FlightTransform(const PlacedInstance& instance, const TrajectoryPoint& point,
                              const TrajectoryPoint& offset);

// The camera's orientation in POV-Ray axes (looking along +z with y up before it turns).
Mat3 CameraRotation(const TrajectoryPoint& view);

} // namespace arbolith::gltf
