// glTF export of a million placed copies (target: under 2 s, under 48 bytes per copy in the
// file with EXT_mesh_gpu_instancing).
//
// BM_ExportMillionCopies: 1,000,000 copies of six starter objects (trees, shrubs and plants,
// turned and scaled) on the starter terrain, written as .glb with the extension; level 1, and
// the size-on-screen choice. Reports the file's bytes per copy.
// BM_ReferenceWriteTransforms: the same copies' translation, rotation and scale floats (40 bytes
// each) converted and written to a file with one fwrite, the least any exporter must do.

#include "core/scene_defaults.h"
#include "gltfexport/gltf_export.h"
#include "library/library_file.h"
#include "terrain/terrain_import.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

namespace arbolith {
namespace {

namespace fs = std::filesystem;

// Both benchmarks work on this many copies of the one shared scene.
constexpr std::int64_t kCopies = 1000000;
// The output path is reused by both benchmarks and removed when each finishes.
const std::string kOut = "/tmp/arbolith-gltf-bench.glb";

SceneState& MillionCopyScene() {
    // A function-local static builds the million-copy scene on the first call only. Both
    // benchmarks then share it, and the setup is never timed or repeated.
    static SceneState scene = [] {
        SceneState s;
        SilentUi ui;
        ApplyStartupDefaults(s, ARBOLITH_DATA_DIR);
        ImportPOVLibrary(s.Library, std::string(ARBOLITH_DATA_DIR) + "/library.olf", ui);
        s.TerrainFile = "Terrains/valley.ter";
        ImportTerrain(s, ui);
        s.Camera = {128, 10, 20};
        s.Direction = {0, -5, 0};
        s.CameraZoom = 1.5f;
        s.ImageWidth = 640;
        s.ImageHeight = 480;
        s.ImageDiagonal = 800;
        s.Waterlevel = 0;
        SceneObject set;
        // One object set at quality level 1; every copy points to it through ObjectIndex 1.
        set.QualityLevel = 1;
        s.Objects.push_back(set);
        std::vector<std::int32_t> objects;
        for (const char* name : {"Oak", "Birch", "Pine", "Bush", "Fern", "Juniper"}) {
            // Library indices are stored one-based (i + 1). A name that matches more than one
            // library entry adds each of them.
            for (std::size_t i = 0; i < s.Library.size(); ++i)
                if (s.Library[i].Name == name) objects.push_back(static_cast<std::int32_t>(i + 1));
        }
        // A fixed seed gives the same million placements on every run.
        std::mt19937_64 random(7);
        // X and Y fall in 0..256, the turn about Z in 0..360 degrees, and one uniform scale factor
        // in 0.7..1.3.
        std::uniform_real_distribution<double> ground(0, 256), turn(0, 360), size(0.7, 1.3);
        s.PlacedInstances.reserve(kCopies);
        for (std::int64_t n = 0; n < kCopies; ++n) {
            PlacedInstance copy;
            copy.Position = {ground(random), ground(random), 5, 0, 0, 0};
            copy.Rotation = {0, 0, turn(random), 0, 0, 0};
            const double k = size(random);
            copy.Scale = {k, k, k, 0, 0, 0};
            // Copies take the found objects in turn: with six found, copy n uses objects[n % 6].
            copy.LibraryIndex = objects[static_cast<std::size_t>(n) % objects.size()];
            copy.ObjectIndex = 1;
            s.PlacedInstances.push_back(copy);
        }
        return s;
    }();
    return scene;
}

void ExportMillion(benchmark::State& state, int level) {
    SceneState& scene = MillionCopyScene();
    SilentUi ui;
    GltfExportOptions options;
    options.Level = level;
    GltfExportResult result;
    for (auto _ : state) {
        // Each iteration rewrites the whole file. The status of every run is checked, but only the
        // last result is kept for the counters.
        result = ExportGltf(scene, kOut, options, ui);
        if (result.Status != RunStatus::Done) state.SkipWithError("not written");
    }
    // The file size is read from the last write, before the file is removed.
    const auto bytes = static_cast<double>(fs::file_size(kOut));
    state.counters["copies"] = static_cast<double>(result.Copies);
    state.counters["file_MB"] = bytes / 1e6;
    state.counters["bytes_per_copy"] = bytes / static_cast<double>(result.Copies);
    fs::remove(kOut);
}

void BM_ExportMillionCopies(benchmark::State& state) {
    ExportMillion(state, static_cast<int>(state.range(0)));
}
// Runs at level 1 and then at level 0, timed by wall clock.
BENCHMARK(BM_ExportMillionCopies)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReferenceWriteTransforms(benchmark::State& state) {
    const SceneState& scene = MillionCopyScene();
    std::vector<float> floats;
    for (auto _ : state) {
        floats.clear();
        // Ten floats per copy, 40 bytes, reserved again after each clear.
        floats.reserve(static_cast<std::size_t>(kCopies) * 10);
        for (const PlacedInstance& copy : scene.PlacedInstances) {
            // Half the turn in radians: degrees × π / 360. For example, 90 degrees gives π/4, the
            // half angle that a rotation quaternion needs.
            const double half = copy.Rotation.Z * 3.14159265358979323846 / 360;
            // Translation scaled by 10, with Y and Z swapped and the new Z negated. Then a
            // quaternion (0, sin, 0, cos) about the vertical axis. Then scale with Y and Z
            // swapped.
            floats.insert(floats.end(),
                          {static_cast<float>(copy.Position.X * 10),
                           static_cast<float>(copy.Position.Z * 10),
                           static_cast<float>(-copy.Position.Y * 10), 0.0f,
                           static_cast<float>(std::sin(half)), 0.0f,
                           static_cast<float>(std::cos(half)), static_cast<float>(copy.Scale.X),
                           static_cast<float>(copy.Scale.Z), static_cast<float>(copy.Scale.Y)});
        }
        // Each iteration opens, writes and closes the file, so the time includes the whole write
        // to disk.
        std::FILE* file = std::fopen(kOut.c_str(), "wb");
        std::fwrite(floats.data(), sizeof(float), floats.size(), file);
        std::fclose(file);
    }
    fs::remove(kOut);
}
BENCHMARK(BM_ReferenceWriteTransforms)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace arbolith

BENCHMARK_MAIN();
