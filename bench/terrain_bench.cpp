// Terrain import, sampling and heightfield export speed.
#include "core/ui.h"
#include "terrain/elevation.h"
#include "terrain/heightfield_export.h"
#include "terrain/terrain_import.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace arbolith {
namespace {

// A 257 x 257 Terragen-style file with rolling hills, written once to a temporary folder.
std::string TerrainFileForBench() {
    // Built once per process. The file is written again on the first call of each run, even if it
    // already exists.
    static const std::string path = [] {
        const auto file = std::filesystem::temp_directory_path() / "arbolith-bench-terrain.ter";
        std::string bytes = "TERRAGENTERRAIN ";
        // Writes a four-byte tag, then v as a little-endian 16-bit value, then two zero bytes. For
        // example, 257 (0x0101) becomes 0x01, 0x01, 0, 0.
        const auto word = [&](const char* tag, int v) {
            bytes.append(tag, 4);
            bytes.push_back(static_cast<char>(v & 0xFF));
            bytes.push_back(static_cast<char>((v >> 8) & 0xFF));
            bytes.append(2, '\0');
        };
        word("SIZE", 256);
        word("XPTS", 257);
        word("YPTS", 257);
        bytes += std::string("ALTW\x40\x00\x00\x00", 8); // HeightScale 64, BaseHeight 0
        for (int y = 0; y < 257; ++y) {
            for (int x = 0; x < 257; ++x) {
                // Values stay within -20000 to 20000, so they fit in signed 16 bits. Negative
                // values are stored as two's complement, low byte first; -1 becomes 0xFF, 0xFF.
                const int e = static_cast<int>(20000 * std::sin(x * 0.05) * std::cos(y * 0.07));
                bytes.push_back(static_cast<char>(e & 0xFF));
                bytes.push_back(static_cast<char>((e >> 8) & 0xFF));
            }
        }
        bytes += "\0\0EOF ";
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }();
    return path;
}

void BM_ImportTerrain257(benchmark::State& state) {
    SceneState scene;
    scene.TerrainFile = TerrainFileForBench();
    SilentUi ui;
    for (auto _ : state) {
        // Reads and parses the file again on every iteration. DoNotOptimize on the data pointer
        // keeps the import from being dropped.
        if (!ImportTerrain(scene, ui).Loaded()) state.SkipWithError("import");
        benchmark::DoNotOptimize(scene.Terrain.data());
    }
}
BENCHMARK(BM_ImportTerrain257)->Unit(benchmark::kMillisecond);

// 1,000,000 CalcElevation + CalcSlope pairs over scattered points of a loaded terrain.
void BM_ElevationAndSlopeMillion(benchmark::State& state) {
    SceneState scene;
    scene.TerrainFile = TerrainFileForBench();
    SilentUi ui;
    ImportTerrain(scene, ui);
    scene.Waterlevel = 5;
    for (auto _ : state) {
        float sum = 0;
        // Seeded again on every iteration, so each pass samples the same million points.
        std::uint32_t r = 12345;
        for (int i = 0; i < 1000000; ++i) {
            r = r * 1664525u + 1013904223u;
            // r >> 8 ranges from 0 to 16,777,215. Scaling by 256 / 16,777,216 maps it into [0,
            // 256), which covers the 257-point grid. y uses a second multiply of the same state.
            const float x = static_cast<float>(r >> 8) * (256.0f / 16777216.0f);
            const float y = static_cast<float>((r * 69069u) >> 8) * (256.0f / 16777216.0f);
            sum += CalcElevation(scene, x, y, false) + CalcSlope(scene, x, y, true);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ElevationAndSlopeMillion)->Unit(benchmark::kMillisecond);

void BM_ExportTarga(benchmark::State& state) {
    SceneState scene;
    scene.TerrainFile = TerrainFileForBench();
    SilentUi ui;
    ImportTerrain(scene, ui);
    // ExportTarga gets this folder as ProgramFolder. Its Terrains subfolder is created here,
    // outside the timed loop.
    const auto folder = std::filesystem::temp_directory_path() / "arbolith-bench-home";
    std::filesystem::create_directories(folder / "Terrains");
    scene.ProgramFolder = folder.string();
    for (auto _ : state) {
        if (!ExportTarga(scene, ui)) state.SkipWithError("export");
    }
}
BENCHMARK(BM_ExportTarga)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace arbolith

BENCHMARK_MAIN();
