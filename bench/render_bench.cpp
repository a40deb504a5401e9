// Scene script speed: a still script of a million placed instances against a minimal to_chars
// loop writing the same numbers, and the per-instance cost of culling and level of detail.

#include "core/scene_defaults.h"
#include "core/ui.h"
#include "core/working_folders.h"
#include "render/scene_script.h"
#include "render/view_culling.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <random>

namespace arbolith {
namespace {

// The root of the working folders made by CreateWorkingFolders. The reference loop also writes its
// reference.txt here.
const std::string kHome = "/tmp/arbolith-render-bench";

// A million instances of a two-component object, half in front of the camera, half behind.
SceneState& MillionScene() {
    // A function-local static that a lambda fills in. The million-instance scene is built once per
    // process and shared by all three benchmarks, so building it stays outside every timed loop.
    static SceneState scene = [] {
        SceneState s;
        CreateWorkingFolders(kHome);
        ApplyStartupDefaults(s, kHome);
        s.Camera = {128, 0, 30, 0, 0, 0};
        s.Direction = {0, -10, 0, 0, 0, 0};
        s.CameraZoom = 1.414f;
        s.ImageWidth = 640;
        s.ImageHeight = 480;
        s.ImageDiagonal = 800;
        LibraryObject tree;
        tree.Name = "Oak";
        tree.Group = "Trees";
        tree.BBox = {4, 4, 8, 0, 0, 0};
        tree.Scale = {1, 1, 1, 0, 0, 0};
        LibraryComponent hi;
        hi.POVName = "Oak_Hi";
        hi.POVObjFile = "oak.inc";
        hi.POVMatFile = "<Blank>";
        hi.UseOwnMaterials = kTrue;
        hi.POVMinPixelSize = 0;
        LibraryComponent trunk = hi;
        trunk.POVName = "Oak_Trunk";
        tree.Components = {hi, trunk};
        s.Library = {tree};
        SceneObject set = s.ObjectTemplate;
        set.Type = "TREES - Oak";
        s.Objects = {set};
        // The fixed seed gives the same instances on every run, so the byte and line counters can
        // be compared between runs.
        std::mt19937 random(7);
        std::uniform_real_distribution<double> across(-0.3, 0.3), ahead(60, 200), scale(0.8, 1.3),
            turn(0, 360), height(0, 20);
        s.PlacedInstances.resize(1000000);
        for (std::size_t i = 0; i < s.PlacedInstances.size(); ++i) {
            PlacedInstance& p = s.PlacedInstances[i];
            // Those in front stay well inside the image so that exactly half are in view.
            const double y = ahead(random);
            // The sideways offset grows with distance, which keeps instances inside a fixed wedge.
            // At y = 100, x falls between 128 - 30 = 98 and 128 + 30 = 158. Odd indices get
            // positive Y and even indices negative Y, so the split is exactly 500,000 each. Y is
            // never 0 because ahead starts at 60.
            p.Position = {128 + across(random) * y, i % 2 ? y : -y, height(random), 0, 0, 0};
            const double k = scale(random);
            // Z gets a second factor drawn from the same range, so its scale runs from 0.8 x 0.8 =
            // 0.64 up to 1.3 x 1.3 = 1.69.
            p.Scale = {k, k, k * scale(random), 0, 0, 0};
            p.Rotation = {0, 0, turn(random), 0, 0, 0};
            p.LibraryIndex = 1;
            p.ObjectIndex = 1;
        }
        return s;
    }();
    return scene;
}

void BM_StillScriptMillionInstances(benchmark::State& state) {
    SceneState& scene = MillionScene();
    SilentUi ui;
    RenderOptions options;
    // This writes into the shared static scene, so the benchmarks that run afterwards see the
    // changed render type as well.
    scene.CurrentRenderType = RenderType::WholeScene;
    for (auto _ : state) {
        if (!WriteSceneScript(scene, FrameInputs{}, options, ui).Done()) {
            state.SkipWithError("script not written");
        }
    }
    // The counter holds the size of the script from the last iteration, measured after the timed
    // loop has ended.
    state.counters["bytes"] =
        static_cast<double>(std::filesystem::file_size(SceneScriptPath(scene, -1)));
}
BENCHMARK(BM_StillScriptMillionInstances)->Unit(benchmark::kMillisecond);

// The floor: the nine numbers of every instance in view, formatted with to_chars into a buffer
// and written with fwrite, one line each.
void BM_ReferenceLoopSameNumbers(benchmark::State& state) {
    SceneState& scene = MillionScene();
    const std::string path = kHome + "/reference.txt";
    std::size_t lines = 0;
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::string buffer;
        // Reserves 131,072 bytes while flushing as soon as the buffer passes 65,536. One line is
        // at most nine short float texts plus separators, so the buffer never has to grow.
        buffer.reserve(1 << 17);
        char number[32];
        // Narrows each value to float, so to_chars writes the shortest text that reads back to
        // that float. Every number is followed by a comma, so each line ends with ",\r\n".
        const auto put = [&](double v) {
            auto end = std::to_chars(number, number + sizeof number, static_cast<float>(v)).ptr;
            buffer.append(number, end);
            buffer.push_back(',');
        };
        // Reset on each pass so that the counter reports the lines of a single pass: 500,000 for
        // this scene.
        lines = 0;
        for (const PlacedInstance& p : scene.PlacedInstances) {
            if (p.Position.Y < 0) continue; // the half behind the camera
            put(p.Scale.X), put(p.Scale.Z), put(p.Scale.Y);
            put(p.Rotation.X), put(p.Rotation.Z), put(p.Rotation.Y);
            put(p.Position.X), put(p.Position.Z), put(p.Position.Y);
            buffer.append("\r\n");
            ++lines;
            if (buffer.size() > (1 << 16)) {
                std::fwrite(buffer.data(), 1, buffer.size(), file);
                buffer.clear();
            }
        }
        std::fwrite(buffer.data(), 1, buffer.size(), file);
        std::fclose(file);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ReferenceLoopSameNumbers)->Unit(benchmark::kMillisecond);

// Times culling and level of detail without any output. The camera is copied from the scene into a
// TrajectoryPoint, with only DirY taken from the direction. The 640, 480 and 800 match the scene's
// image size and diagonal.
void BM_CullingAndLevelOfDetail(benchmark::State& state) {
    SceneState& scene = MillionScene();
    TrajectoryPoint camera;
    camera.PosX = scene.Camera.X;
    camera.PosY = scene.Camera.Y;
    camera.PosZ = scene.Camera.Z;
    camera.DirY = scene.Direction.Y;
    camera.Zoom = scene.CameraZoom;
    const ViewFrame view(camera, 640, 480, 800, 0);
    const LibraryObject& object = scene.Library[0];
    for (auto _ : state) {
        std::size_t written = 0;
        for (const PlacedInstance& p : scene.PlacedInstances) {
            // Worked out for each instance, because the scale changes the radius.
            const double r = ViewFrame::Radius(object.BBox, p.Scale);
            if (!view.InView(p.Position.X, p.Position.Y, p.Position.Z, r)) continue;
            const float q =
                view.ScreenSize(r, view.Distance(p.Position.X, p.Position.Y, p.Position.Z));
            // Each component adds 1 when PixelSizeOK accepts it, so the count is at most two per
            // instance that passes the view test.
            for (const auto& component : object.Components) written += PixelSizeOK(component, q);
        }
        // Uses the count so the compiler cannot drop the whole loop as dead code.
        benchmark::DoNotOptimize(written);
        state.counters["components_written"] = static_cast<double>(written);
    }
    // Counts every placed instance, including the culled ones, so the reported rate is per
    // instance in the scene.
    state.SetItemsProcessed(state.iterations() *
                            static_cast<std::int64_t>(scene.PlacedInstances.size()));
}
BENCHMARK(BM_CullingAndLevelOfDetail)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace arbolith

BENCHMARK_MAIN();
