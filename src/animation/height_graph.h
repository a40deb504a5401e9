#pragma once
// What the Trajectory Height Graph window draws: a vertical scale and 513 samples of the path's
// height, the ground under it and the water, at graph positions 0..512.

#include "core/scene_state.h"

#include <cstdint>
#include <vector>

namespace arbolith {

constexpr int kHeightGraphSteps = 512;

struct HeightGraphSample {
    double PathZ = 0;   // dot in RGB(255, 0, 0)
    float Ground = 0;   // line from Bottom up to here in RGB(0, 192, 0)
    bool Water = false; // line from the water level down to Ground in RGB(0, 0, 255)
};

struct HeightGraph {
    double Top = 0;    // value at the picture's upper edge
    double Bottom = 0; // value at its lower edge
    float Waterlevel = 0;
    std::vector<HeightGraphSample> Samples; // kHeightGraphSteps + 1 entries; none without points
};

// The graph of trajectory t (1-based); no samples when it has no points.
HeightGraph PlotHeights(const SceneState& scene, std::int32_t t);

} // namespace arbolith
