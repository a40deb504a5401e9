// Undo's cost on the demo scene: one step's copy of the saved scene (with the comparison that
// finds the change) and the memory a full history of steps holds.

#include "core/scene_parts.h"
#include "core/scene_state.h"
#include "core/ui.h"
#include "scenefile/scene_file.h"
#include "ui/scene_document.h"
#include "ui/scene_history.h"

#include <benchmark/benchmark.h>

#include <QUndoStack>

#include <sys/resource.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace arbolith {
namespace {

const std::string kData = ARBOLITH_DATA_DIR;

const SceneState& DemoScene() {
    static const std::unique_ptr<SceneState> scene = [] {
        auto s = std::make_unique<SceneState>();
        SilentUi ui;
        if (!ReadSceneFile(*s, kData + "/Scenes/Demo.sce", ui)) {
            std::cerr << "cannot read the demo scene\n";
            std::exit(1);
        }
        return s;
    }();
    return *scene;
}

long ResidentKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What one edit costs the history: the comparison with the last copy, then a new copy.
void BM_UndoSnapshot(benchmark::State& state) {
    SceneState scene = DemoScene();
    const SavedScene last = scene.Saved();
    scene.SunHead += 1;
    for (auto _ : state) {
        const bool changed = scene.Saved() != last;
        auto copy = std::make_shared<const SavedScene>(scene.Saved());
        benchmark::DoNotOptimize(changed);
        benchmark::DoNotOptimize(copy);
    }
    state.counters["scene_bytes"] = static_cast<double>(SceneCopyBytes(scene.Saved()));
}
BENCHMARK(BM_UndoSnapshot)->Unit(benchmark::kMillisecond);

// A full history: each step changes another object set, so no two steps merge.
void BM_HistoryOfSteps(benchmark::State& state) {
    const int steps = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SceneState scene = DemoScene();
        SceneDocument document;
        SceneHistory history(scene, document);
        const long before = ResidentKilobytes();
        for (int step = 0; step < steps; ++step) {
            if (scene.Objects.empty()) {
                scene.SunHead += 1;
            } else {
                scene.Objects[static_cast<std::size_t>(step) % scene.Objects.size()].Density += 1;
            }
            document.AnnouncePartChanged(ScenePart::ObjectSets);
        }
        state.counters["steps_kept"] = history.Stack().count();
        // Copies are shared by neighbouring steps: one per step plus the first.
        state.counters["history_MB"] = static_cast<double>(SceneCopyBytes(scene.Saved())) *
                                       (history.Stack().count() + 1) / (1024.0 * 1024.0);
        state.counters["peak_growth_MB"] =
            static_cast<double>(ResidentKilobytes() - before) / 1024.0;
    }
}
BENCHMARK(BM_HistoryOfSteps)->Arg(SceneHistory::kMostSteps)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace arbolith

BENCHMARK_MAIN();
