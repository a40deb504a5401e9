/*
 * Samples a trajectory's height against the terrain for the height graph. A first pass over the
 * trajectory's points sets the vertical range. Then kHeightGraphSteps + 1 evenly spaced fractions
 * along the path give each sample's path height, ground height under it and water flag.
 */
#include "animation/height_graph.h"

#include "animation/trajectory_geometry.h"
#include "terrain/elevation.h"

#include <algorithm>

namespace arbolith {

namespace {
float GroundUnder(const SceneState& scene, double x, double y) {
    return CalcElevation(scene, static_cast<float>(x), static_cast<float>(y), true);
}
} // namespace

HeightGraph PlotHeights(const SceneState& scene, std::int32_t t) {
    HeightGraph graph;
    graph.Waterlevel = scene.Waterlevel;
    const Trajectory* trajectory = TrajectoryAt(scene, t);
    if (trajectory == nullptr || trajectory->Points.empty()) return graph;

    // Because of these starting values, the range always extends up to at least 0 and down to at
    // most 100000.
    double lo = 100000;
    double hi = 0;
    for (const TrajectoryPoint& point : trajectory->Points) {
        const double ground = GroundUnder(scene, point.PosX, point.PosY);
        for (double z : {point.PosZ, ground}) {
            lo = std::min(lo, z);
            hi = std::max(hi, z);
        }
    }
    // A flat range would give a zero-height scale. A path and ground all at 50 get the range 50 to
    // 60.
    if (hi - lo == 0) hi = lo + 10;
    graph.Top = hi + 0.1 * (hi - lo);
    // For example, lo 0 and hi 100 give Top 110 and Bottom -11, since the lower margin uses the
    // widened span.
    graph.Bottom = lo - 0.1 * (graph.Top - lo);

    graph.Samples.reserve(kHeightGraphSteps + 1);
    for (int j = 0; j <= kHeightGraphSteps; ++j) {
        const TrajectoryPoint p =
            GetPointAlongPath(trajectory, static_cast<double>(j) / kHeightGraphSteps);
        HeightGraphSample sample;
        sample.PathZ = p.PosZ;
        sample.Ground = GroundUnder(scene, p.PosX, p.PosY);
        // Ground level with the water counts as water.
        sample.Water = scene.Waterlevel >= sample.Ground;
        graph.Samples.push_back(sample);
    }
    return graph;
}

} // namespace arbolith
