#pragma once
// What the hardware preview draws, as coloured vertices ready for vertex buffers: the terrain
// as triangle strips lit by the sun, the water as one quad, a vertical marker line for every
// placed copy and, for animation frames, small arrows for the objects flying along flight paths.
// Vertices are in the drawing axes (x, altitude, y): grid x, height, grid y.

#include "core/scene_state.h"

#include <cstddef>
#include <vector>

namespace arbolith {

struct ColouredVertex {
    float x = 0, y = 0, z = 0; // x, altitude, grid y
    float r = 0, g = 0, b = 0, a = 1;
};

// Vertices drawn as several primitives of one kind, one after the other in one array.
struct VertexRuns {
    std::vector<ColouredVertex> Vertices;
    std::vector<std::size_t> Starts; // first vertex of each run
    std::vector<std::size_t> Counts;
};

struct HardwareGeometry {
    VertexRuns TerrainStrips; // one triangle strip per second grid column
    VertexRuns Water;         // one strip of four vertices
    VertexRuns MarkerBlocks;  // line lists in blocks
};

// Marker lines are kept in blocks of this many vertices; a block that holds kMarkerBlockFull
// vertices takes no more lines.
constexpr std::size_t kMarkerBlockSize = 4096;
constexpr std::size_t kMarkerBlockFull = 4080;

// How a grid point faces the sun: the cosine between the sun's direction and the ground's
// normal there, from the neighbouring heights (negative on slopes turned away).
double LightFactor(const SceneState& scene, int i, int j);

HardwareGeometry BuildHardwareGeometry(const SceneState& scene);

// The four triangles (12 vertices) of a flying-object arrow at position p, turned by heading,
// pitch and bank (degrees), its points first moved by offset (all in scene coordinates).
std::vector<ColouredVertex> FlyingArrow(const TrajectoryPoint& sample,
                                        const TrajectoryPoint& offset);

// The arrows of every object set that flies along a flight path, at animation frame (1-based)
// as the flight paths were last evaluated; frames without a sample are left out.
std::vector<ColouredVertex> FlyingObjectMarkers(const SceneState& scene, std::int32_t frame);

} // namespace arbolith
