// Flight path evaluation speed.
#include "animation/flight_paths.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace arbolith {
namespace {

// Ten flight paths of three spans each over twelve-point trajectories, every span vibrating.
SceneState FlightScene(std::int32_t frames) {
    SceneState scene;
    scene.FPS = 15;
    scene.AnimationFrameCount = frames;
    for (int t = 0; t < 5; ++t) {
        Trajectory trajectory;
        trajectory.Name = "Trajectory " + std::to_string(t);
        for (int k = 0; k < 12; ++k) {
            TrajectoryPoint p;
            p.PosX = 20 * k;
            // The height follows a sine of k + t, so each of the five trajectories has a different
            // shape.
            p.PosY = 100 + 50 * std::sin(k + t);
            p.PosZ = 30 + k;
            p.TarX = p.PosX + 10;
            p.TarY = p.PosY + 5;
            p.TarZ = p.PosZ - 2;
            p.DirZ = 10 * k;
            p.Zoom = 1.414;
            p.Speed = 1;
            trajectory.Points.push_back(p);
        }
        scene.Trajectories.push_back(trajectory);
    }
    const char* waves[] = {"Sine", "Cosine", "+Sine", "Square", "Ramp"};
    for (int p = 0; p < 10; ++p) {
        FlightPath path;
        path.Name = "Path " + std::to_string(p);
        // Integer division, so with 10000 frames each third is 3333 and one frame is left over.
        const std::int32_t third = frames / 3;
        for (int s = 0; s < 3; ++s) {
            FlightPathTrajectory span;
            // Span s of path p uses trajectory (p + s) % 5, so neighbouring paths share
            // trajectories with a shift of one.
            span.Name = "trajectory " + std::to_string((p + s) % 5);
            // Spans start one frame after each third plus a growing gap. With 10000 frames, third
            // is 3333, so the spans run 1–3333, 3344–6666 and 6687–9999: gaps of 10 and 20 frames,
            // and frame 10000 lies after the last span.
            span.StartPoint = s * third + 1 + 10 * s; // gaps between spans
            span.EndPoint = (s + 1) * third;
            // The interference code cycles through 1, 2 and 3 as p + s grows.
            span.IntType = KindOfCode<Interference>(static_cast<std::int16_t>(1 + (p + s) % 3));
            // The wave name cycles through the five entries of waves with the same index as the
            // trajectory.
            span.WaveType = waves[(p + s) % 5];
            span.PosFreq = 0.5;
            span.RotFreq = 0.25;
            span.PosInt = {1, 2, 3, 0, 0, 0};
            span.RotInt = {5, 10, 15, 0, 0, 0};
            path.Trajectories.push_back(span);
        }
        scene.FlightPaths.push_back(path);
    }
    return scene;
}

// The scene is built once, outside the timed loop; each iteration only recomputes the frame points
// of all ten paths.
void BM_CalcFlightPaths10x10000(benchmark::State& state) {
    SceneState scene = FlightScene(10000);
    for (auto _ : state) {
        CalcFlightPaths(scene);
        // Reading the last frame point of the last path marks the result as used, so the
        // calculation cannot be dropped.
        benchmark::DoNotOptimize(scene.FlightPaths.back().FramePoints.back().PosX);
    }
}
BENCHMARK(BM_CalcFlightPaths10x10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace arbolith

BENCHMARK_MAIN();
