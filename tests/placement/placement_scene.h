#pragma once
// A small scene for placement tests: a terrain, one library object and object sets built from
// the start-up template.

#include "core/scene_state.h"
#include "terrain_scene.h"

#include <functional>

namespace arbolith::testing {

inline SceneState PlacementScene(const std::function<float(int, int)>& height) {
    SceneState scene = TerrainScene(height);
    LibraryObject oak;
    oak.Group = "TREES";
    oak.Name = "Oak";
    scene.Library.push_back(oak);
    return scene;
}

// The ramp of the placement tests has water at 10.
constexpr float kRampWater = 10;

// The start-up defaults of a new set, placing the library's oak.
inline SceneObject OakSet(ObjectShape shape) {
    SceneObject set;
    set.Name = "Oaks";
    set.Type = "trees - oak";
    set.Shape = shape;
    set.Scale = {1, 1, 1, kTrue, kTrue, kTrue};
    set.Rotation = {0, 0, 0, kTrue, kTrue, kTrue};
    set.Coord1 = {128, 128, 0, kTrue, kTrue, kTrue};
    set.Seed = 7;
    set.Density = 1;
    set.HeightA = -1000;
    set.HeightB = -1000;
    set.HeightC = 1000;
    set.HeightD = 1000;
    set.SlopeA = 0;
    set.SlopeB = 0;
    set.SlopeC = 90;
    set.SlopeD = 90;
    set.MarkerColour = Rgb(255, 0, 0);
    set.QualityLevel = 1;
    return set;
}

} // namespace arbolith::testing
