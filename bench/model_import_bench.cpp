// Meshes against CSG in POV-Ray, and the speed of the model importer.
//
// BM_PovRay100kTrees: 100,000 placed copies of the starter oak rendered at 320 x 240, once with
// the oak as the union of spheres and cones it used to be and once as the mesh the starter
// content holds now; POV-Ray's peak memory (getrusage of the child) and its parse time.
// BM_ImportMillionTriangles: a 1,002,528-triangle model read, simplified into three levels and
// written as an include (target: under 3 s).

#include "modelimport/model_import.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>

// The spawned POV-Ray receives this process's environment through environ.
extern char** environ;

namespace arbolith {
namespace {

namespace fs = std::filesystem;

// The scenes, the CSG include, POV-Ray's log and picture, the PLY model and the imported Objects
// folder all go here.
const fs::path kFolder = "/tmp/arbolith-model-bench";

// The starter oak's finest level as it was before the starter content became meshes.
const char* kCsgOak = R"(
#local OakBark = texture { pigment { rgb <0.3, 0.24, 0.18> } normal { bumps 0.9 scale 0.02 } }
#local OakLeaves = texture { pigment { bozo turbulence 0.6 scale 0.1
  color_map { [0.0 rgb <0.14, 0.28, 0.07>] [1.0 rgb <0.28, 0.42, 0.12>] } } }
#declare obj_oak_L1 = union {
  union {
    cone { <0, 0, 0>, 0.10, <0, 0.9, 0>, 0.06 }
    cone { <0, 0.75, 0>, 0.05, <0.38, 1.15, 0.1>, 0.02 }
    cone { <0, 0.8, 0>, 0.045, <-0.3, 1.2, -0.2>, 0.02 }
    cone { <0, 0.85, 0>, 0.04, <-0.05, 1.3, 0.35>, 0.02 }
    texture { OakBark } }
  union {
    sphere { <0, 1.22, 0>, 0.45 } sphere { <0.42, 1.12, 0.12>, 0.34 }
    sphere { <-0.38, 1.10, -0.18>, 0.36 } sphere { <-0.08, 1.18, 0.42>, 0.33 }
    sphere { <0.12, 1.12, -0.40>, 0.32 } sphere { <0.30, 1.42, -0.10>, 0.28 }
    sphere { <-0.25, 1.45, 0.15>, 0.28 } sphere { <0.05, 1.50, 0.05>, 0.22 }
    sphere { <0.50, 0.92, -0.25>, 0.20 }
    texture { OakLeaves } }
}
)";

// 100,000 copies on a 2-unit grid, each turned, as the scene writer places them.
void WriteTreeScene(const fs::path& scene, const std::string& include) {
    std::ofstream out(scene);
    // Arbolith_Season is declared before the include, so the include can read it.
    out << "#version 3.7;\n#declare Arbolith_Season = 1;\n#include \"" << include << "\"\n"
        << "camera { location <316, 120, -60> look_at <316, 0, 316> }\n"
        << "light_source { <-1000, 1500, -1000> rgb 1 }\nbackground { rgb <0.5, 0.7, 1> }\n";
    for (int i = 0; i < 100000; ++i) {
        // The grid is 317 copies wide with a 2-unit step. For example, i = 317 starts the second
        // row at <0, 0, 2>, turned by (317 × 37) % 360 = 209 degrees. The last copy sits at z =
        // 630, and the camera's x of 316 is near the grid's middle.
        out << "object { obj_oak_L1\nrotate <0, " << (i * 37) % 360 << ", 0>\ntranslate <"
            << (i % 317) * 2 << ", 0, " << (i / 317) * 2 << "> }\n";
    }
}

// A status of -1 means POV-Ray could not be started or did not exit normally. peakKb is the
// child's ru_maxrss, and parseSeconds stays 0 when the log has no parse time.
struct PovRun {
    int status = -1;
    double seconds = 0;
    double parseSeconds = 0;
    long peakKb = 0;
};

PovRun RunPovRay(const fs::path& scene) {
    const std::string log = (kFolder / "povray.log").string();
    // Standard POV-Ray switches: Targa output at 320 × 240, with display and antialiasing off.
    std::vector<std::string> words = {"povray",
                                      "+I" + scene.string(),
                                      "+O" + (kFolder / "out.tga").string(),
                                      "+FT",
                                      "+W320",
                                      "+H240",
                                      "-D",
                                      "-A"};
    std::vector<char*> argv;
    // The argv pointers point into the strings in words, so words must stay alive until the spawn.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // POV-Ray's statistics are printed on stderr, which goes to the log, truncated for each run.
    // stdout is discarded.
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    PovRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = -1;
    const int error = posix_spawnp(&child, "povray", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // If the spawn fails, the result keeps status -1 and zero times.
    if (error != 0) return run;
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A child that was killed by a signal gives -1 rather than an exit code.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKb = usage.ru_maxrss;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // POV-Ray's statistics: "Parse Time:    0 hours  0 minutes  8 seconds (8.301 seconds)".
    const std::string all = text.str();
    const std::size_t label = all.find("Parse Time:");
    if (label != std::string::npos) {
        // The number inside the parentheses on the label's line is the parse time. For the line in
        // the example above, strtod reads 8.301. A missing parenthesis leaves parseSeconds at 0.
        const std::size_t open = all.find('(', label);
        const std::size_t end = all.find('\n', label);
        if (open != std::string::npos && open < end) {
            run.parseSeconds = std::strtod(all.c_str() + open + 1, nullptr);
        }
    }
    return run;
}

// Argument 0 renders the CSG oak and argument 1 renders the mesh oak from the data folder.
void BM_PovRay100kTrees(benchmark::State& state) {
    const bool mesh = state.range(0) == 1;
    fs::create_directories(kFolder);
    std::string include = std::string(ARBOLITH_DATA_DIR) + "/Objects/trees_broadleaf.inc";
    if (!mesh) {
        include = (kFolder / "csg_oak.inc").string();
        // The CSG oak's text is written to its own include in kFolder on each call.
        std::ofstream(include) << kCsgOak;
    }
    const fs::path scene = kFolder / (mesh ? "mesh_trees.pov" : "csg_trees.pov");
    WriteTreeScene(scene, include);
    PovRun run;
    for (auto _ : state) {
        run = RunPovRay(scene);
        // Manual time: the iteration counts POV-Ray's wall time from spawn to exit, including its
        // startup.
        state.SetIterationTime(run.seconds);
    }
    // Only the last run's exit status is checked.
    if (run.status != 0) {
        state.SkipWithError("povray failed; see /tmp/arbolith-model-bench/povray.log");
        return;
    }
    state.SetLabel(mesh ? "oak as mesh2" : "oak as CSG union");
    // ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
    state.counters["peak_MB"] = static_cast<double>(run.peakKb) / 1024.0;
    state.counters["parse_s"] = run.parseSeconds;
}
BENCHMARK(BM_PovRay100kTrees)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// A rolling height field of 709 x 709 points: 1,002,528 triangles, written as binary PLY.
std::string MillionTriangleModel() {
    const fs::path path = kFolder / "million.ply";
    // An existing file is reused as it is, without checking its contents.
    if (fs::exists(path)) return path.string();
    fs::create_directories(kFolder);
    // With n = 709 there are 709² = 502,681 vertices and 2 × 708 × 708 = 1,002,528 triangles.
    constexpr int n = 709;
    std::ofstream out(path, std::ios::binary);
    out << "ply\nformat binary_little_endian 1.0\nelement vertex " << n * n
        << "\nproperty float x\nproperty float y\nproperty float z\nelement face "
        << 2 * (n - 1) * (n - 1) << "\nproperty list uchar int vertex_indices\nend_header\n";
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            // The grid step is 0.01 in x and z, so the model spans 0..7.08 in both. Its height
            // stays within 0.5 ± 0.3.
            const float p[3] = {static_cast<float>(i) * 0.01f,
                                0.5f + 0.3f * std::sin(i * 0.05f) * std::cos(j * 0.07f),
                                static_cast<float>(j) * 0.01f};
            out.write(reinterpret_cast<const char*>(p), sizeof p);
        }
    }
    for (int j = 0; j + 1 < n; ++j) {
        for (int i = 0; i + 1 < n; ++i) {
            // a is a cell's corner, b is the point to its right, c the point below it, and d the
            // diagonal point. Each cell becomes two triangles.
            const std::int32_t a = j * n + i, b = a + 1, c = a + n, d = c + 1;
            const std::int32_t triangles[2][3] = {{a, c, b}, {b, c, d}};
            for (const auto& tri : triangles) {
                const unsigned char three = 3;
                // Each face is a one-byte count of 3 followed by three little-endian int32
                // indices, matching the header's list property.
                out.write(reinterpret_cast<const char*>(&three), 1);
                out.write(reinterpret_cast<const char*>(tri), sizeof tri);
            }
        }
    }
    return path.string();
}

void BM_ImportMillionTriangles(benchmark::State& state) {
    modelimport::ImportOptions options;
    options.path = MillionTriangleModel();
    options.name = "Million";
    options.group = "misc";
    options.size.height = 1;
    const std::string objects = (kFolder / "Objects").string();
    modelimport::ImportResult result;
    // CPU time of all threads: on a busy machine the wall time mostly measures the others.
    const auto cpuSeconds = [] {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    // CPU time is taken around the whole loop, including the folder clearing, and is averaged over
    // the iterations below.
    const double cpuStart = cpuSeconds();
    for (auto _ : state) {
        // The Objects folder is emptied before each import, so every run writes its files from
        // scratch.
        fs::remove_all(objects);
        fs::create_directories(objects);
        ErrorReport report;
        if (!modelimport::ImportModel(options, objects, result, report)) {
            state.SkipWithError(report.description.c_str());
            return;
        }
    }
    // The triangle counts of the last import's levels are reported as L1_tris, L2_tris and so on.
    for (std::size_t k = 0; k < result.levels.size(); ++k) {
        state.counters["L" + std::to_string(k + 1) + "_tris"] =
            static_cast<double>(result.levels[k].triangles);
    }
    state.counters["cpu_s_all_threads"] =
        (cpuSeconds() - cpuStart) / static_cast<double>(state.iterations());
    // The size of the include that the last import wrote, in megabytes.
    state.counters["include_MB"] = static_cast<double>(fs::file_size(result.includePath)) / 1e6;
}
BENCHMARK(BM_ImportMillionTriangles)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace arbolith

BENCHMARK_MAIN();
