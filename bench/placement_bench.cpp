// Placement speed: the chained generator, a default-sized set, and the separation test with the
// grid against the plain loop over earlier copies (which it must match copy for copy).

#include "placement/pick_random.h"
#include "placement/place_objects.h"
#include "placement/shapes.h"
#include "placement_scene.h"
#include "plain_separation.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>

namespace arbolith {
namespace {

SceneState HillScene(std::int64_t copies, float separationMin) {
    SceneState scene = testing::PlacementScene(
        [](int x, int y) { return 15 * std::sin(x * 0.05f) * std::cos(y * 0.07f); });
    SceneObject set = testing::OakSet(ObjectShape::Box2);
    set.Seed = 42;
    set.Density = static_cast<float>(copies);
    set.Coord1 = {0, 0, 0, 0, 0, kTrue};
    set.Coord2 = {256, 256, 0, 0, 0, 0};
    set.XYvariance = 1;
    set.ScalingAmount = 10;
    set.Rotation.Ylock = kFalse;
    set.SeparationMin = separationMin;
    scene.Objects.push_back(set);
    return scene;
}

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void BM_PickRandom(benchmark::State& state) {
    SceneState scene;
    PickRandom(scene, 17);
    for (auto _ : state) benchmark::DoNotOptimize(PickRandom(scene, 0));
}
BENCHMARK(BM_PickRandom);

// The Objects List window's default: ten thousand copies, no separation.
void BM_Box2_10k_NoSeparation(benchmark::State& state) {
    SceneState scene = HillScene(10000, 0);
    SilentUi ui;
    for (auto _ : state) {
        scene.PlacementCurrent = false;
        PlaceObjects(scene, ui);
    }
    state.counters["placed"] = static_cast<double>(scene.PlacedInstances.size());
}
BENCHMARK(BM_Box2_10k_NoSeparation)->Unit(benchmark::kMillisecond);

// A hundred thousand copies with a minimum separation most of them can keep. The timed run uses
// the plain loop; the grid runs untimed beside it, must give the same placements, and the ratio
// of the two times is reported as "speedup".
void BM_Separation100k_PlainLoopVsGrid(benchmark::State& state) {
    SilentUi ui;
    SceneState plainScene = HillScene(100000, 0.4f);
    SceneState gridScene = plainScene;
    double gridSeconds = 0;
    double plainSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        plainScene.PlacementCurrent = false;
        testing::PlainSeparation plain;
        PlaceObjects(plainScene, ui, nullptr, plain);
        plainSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        state.PauseTiming();
        const auto gridStart = std::chrono::steady_clock::now();
        gridScene.PlacementCurrent = false;
        SeparationGrid grid;
        PlaceObjects(gridScene, ui, nullptr, grid);
        gridSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - gridStart).count();
        state.ResumeTiming();
    }
    if (plainScene.PlacedInstances != gridScene.PlacedInstances) {
        state.SkipWithError("the grid and the plain loop placed different copies");
        return;
    }
    state.counters["placed"] = static_cast<double>(gridScene.PlacedInstances.size());
    state.counters["grid_ms"] = gridSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["speedup"] = plainSeconds / gridSeconds;
}
BENCHMARK(BM_Separation100k_PlainLoopVsGrid)->Unit(benchmark::kMillisecond)->Iterations(1);

// Copies with separation through the grid alone, with the process's peak memory.
void BM_SeparationGrid(benchmark::State& state) {
    const std::int64_t copies = state.range(0);
    SilentUi ui;
    SceneState scene = HillScene(copies, static_cast<float>(0.4 * std::sqrt(1e5 / copies)));
    for (auto _ : state) {
        scene.PlacementCurrent = false;
        PlaceObjects(scene, ui);
    }
    state.counters["placed"] = static_cast<double>(scene.PlacedInstances.size());
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_SeparationGrid)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
} // namespace arbolith

BENCHMARK_MAIN();
