// What following a render's progress costs the render: POV-Ray renders the same scene with its
// messages going to a log file, once left alone and once with the log read back four times a
// second through the progress reader, as the desktop program does.
#include "render/render_progress.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace arbolith {
namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        const auto path = std::filesystem::temp_directory_path() / "arbolith-watch-bench";
        std::filesystem::create_directories(path);
        // A few seconds of tracing: reflective spheres over a checker plane, anti-aliased.
        std::ofstream(path / "scene.pov") << R"(#version 3.7;
global_settings { assumed_gamma 1.0 }
camera { location <0, 4, -12> look_at <0, 1, 0> }
light_source { <20, 30, -20> rgb 1 }
plane { y, 0 pigment { checker rgb 0.2 rgb 0.8 } }
#for (i, 0, 24)
  sphere { <mod(i, 5) * 2.2 - 4.4, 1, div(i, 5) * 2.2 - 2>, 1
           pigment { rgb <0.8, 0.3 + i / 50, 0.2> } finish { reflection 0.4 phong 1 } }
#end
)";
        return path;
    }();
    return folder;
}

bool RenderOnce(bool watch) {
    const std::string log = (Folder() / "render.log").string();
    std::filesystem::remove(log);
    const std::string command = "cd '" + Folder().string() +
                                "' && povray +Iscene.pov +Oscene.tga +FT +W800 +H600 +A0.3 -D "
                                "> render.log 2>&1";
    std::atomic<bool> done = false;
    std::thread watcher;
    if (watch) {
        watcher = std::thread([&] {
            RenderProgressReader reader;
            std::uintmax_t read = 0;
            std::string piece;
            while (!done) {
                std::ifstream in(log, std::ios::binary);
                in.seekg(static_cast<std::streamoff>(read));
                piece.assign(std::istreambuf_iterator<char>(in), {});
                read += piece.size();
                reader.Feed(piece);
                benchmark::DoNotOptimize(reader.Progress());
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
            }
        });
    }
    const int status = std::system(command.c_str());
    done = true;
    if (watcher.joinable()) watcher.join();
    return status == 0;
}

void BM_PovRayRender(benchmark::State& state) {
    if (std::system("povray --version > /dev/null 2>&1") != 0) {
        state.SkipWithError("povray is not installed");
        return;
    }
    for (auto _ : state) {
        if (!RenderOnce(state.range(0) != 0)) state.SkipWithError("povray failed");
    }
}
// Arg 0: nobody reads the log; 1: the progress watcher reads it as it grows.
BENCHMARK(BM_PovRayRender)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

} // namespace
} // namespace arbolith

BENCHMARK_MAIN();
