// Merging five 3840 x 2160 passes, beside ImageMagick's two-layer masked composite of images of
// the same size, a plain row loop over two masked layers and a plain memory copy of the bytes.
#include "compositing/merge_files.h"
#include "core/ui.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace arbolith {
namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;

const std::filesystem::path& Home() {
    static const std::filesystem::path home = [] {
        const auto folder = std::filesystem::temp_directory_path() / "arbolith-merge-bench";
        std::filesystem::create_directories(folder / "Scenes");
        return folder;
    }();
    return home;
}

std::string ScenePath(const std::string& name) { return (Home() / "Scenes" / name).string(); }

// A pass whose pixels come from f(x, y), written once per run.
template <typename F> void WritePass(const std::string& name, F f) {
    std::ofstream out(ScenePath(name), std::ios::binary);
    PutFileImageSize(out, kWidth, kHeight, kTargaTopLeft);
    std::vector<PixelBGR> row(kWidth);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) row[x] = f(x, y);
        WritePixelRow(out, row.data(), kWidth);
    }
}

void PreparePasses() {
    static const bool done = [] {
        const auto byte = [](int v) { return static_cast<std::uint8_t>(v & 0xFF); };
        WritePass("Arbolith-R0.tga", [&](int x, int y) { return PixelBGR{byte(x), byte(y), byte(x + y)}; });
        WritePass("Arbolith-R1.tga", [&](int x, int y) { return PixelBGR{byte(x * 3), byte(y * 5), 90}; });
        // Objects, terrain, water, hazy edges and black gaps all occur.
        WritePass("Arbolith-R2.tga", [&](int x, int y) {
            const int k = (x / 7 + y / 5) % 6;
            if (k == 0) return PixelBGR{0, 0, 255};
            if (k == 1) return PixelBGR{0, 255, 0};
            if (k == 2) return PixelBGR{200, 0, 0};
            if (k == 3) return PixelBGR{0, 100, 100};
            if (k == 4) return PixelBGR{0, 0, 0};
            return PixelBGR{0, 180, 40};
        });
        WritePass("Arbolith-R3.tga", [&](int x, int y) { return PixelBGR{byte(x ^ y), 0, 0}; });
        WritePass("Arbolith-R4.tga", [&](int x, int) { return PixelBGR{byte(x % 5 ? 255 : 0), 0, 0}; });
        return true;
    }();
    (void)done;
}

// state.range(0): threads, 0 for one per core.
void BM_MergeFiveUhdPasses(benchmark::State& state) {
    PreparePasses();
    SceneState scene;
    scene.ProgramFolder = Home().string();
    scene.POVFile = "Arbolith";
    scene.HazeColour = Rgb(220, 240, 240);
    scene.ShadowColour = Rgb(100, 130, 200);
    scene.ShadowLightness = 50;
    scene.WaterShadows = kTrue;
    MergeState merge;
    SilentUi ui;
    const MergeOptions options{true, false, static_cast<unsigned>(state.range(0))};
    state.counters["threads"] = MergeThreadCount(options);
    for (auto _ : state) {
        if (!MergeFiles(-1, -1, merge, scene, options, nullptr, ui)) state.SkipWithError("merge");
    }
}
BENCHMARK(BM_MergeFiveUhdPasses)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// The floor: the same bytes (five passes in, one image out) copied from memory to memory.
void BM_MemoryCopySameBytes(benchmark::State& state) {
    const std::size_t pass = std::size_t{kWidth} * kHeight * sizeof(PixelBGR);
    std::vector<char> from(5 * pass, 1), to(6 * pass, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), 5 * pass);
        std::memcpy(to.data() + 5 * pass, from.data(), pass);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 6 * pass));
}
BENCHMARK(BM_MemoryCopySameBytes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// The floor for a compositor: read two layers and a mask, blend, write.
void BM_PlainRowLoopTwoLayers(benchmark::State& state) {
    PreparePasses();
    std::vector<PixelBGR> a(kWidth), b(kWidth), m(kWidth), out(kWidth);
    for (auto _ : state) {
        std::ifstream fa(ScenePath("Arbolith-R0.tga"), std::ios::binary);
        std::ifstream fb(ScenePath("Arbolith-R1.tga"), std::ios::binary);
        std::ifstream fm(ScenePath("Arbolith-R2.tga"), std::ios::binary);
        std::ofstream fo(ScenePath("plain-out.tga"), std::ios::binary);
        for (auto* f : {&fa, &fb, &fm}) f->ignore(kTargaHeaderSize);
        PutFileImageSize(fo, kWidth, kHeight, kTargaTopLeft);
        for (int y = 0; y < kHeight; ++y) {
            ReadPixelRow(fa, a.data(), kWidth);
            ReadPixelRow(fb, b.data(), kWidth);
            ReadPixelRow(fm, m.data(), kWidth);
            for (int x = 0; x < kWidth; ++x) {
                const int k = m[x].R;
                out[x].B = static_cast<std::uint8_t>((b[x].B * k + a[x].B * (255 - k)) / 255);
                out[x].G = static_cast<std::uint8_t>((b[x].G * k + a[x].G * (255 - k)) / 255);
                out[x].R = static_cast<std::uint8_t>((b[x].R * k + a[x].R * (255 - k)) / 255);
            }
            WritePixelRow(fo, out.data(), kWidth);
        }
    }
}
BENCHMARK(BM_PlainRowLoopTwoLayers)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// ImageMagick: background, overlay and mask composited in one command.
void BM_ImageMagickMaskedComposite(benchmark::State& state) {
    PreparePasses();
    const char* convert = std::filesystem::exists("/usr/bin/convert") ? "/usr/bin/convert" : "convert";
    const std::string command = std::string(convert) + " '" + ScenePath("Arbolith-R0.tga") + "' '" +
                                ScenePath("Arbolith-R1.tga") + "' '" + ScenePath("Arbolith-R2.tga") +
                                "' -composite '" + ScenePath("magick-out.tga") + "' 2>/dev/null";
    if (std::system((std::string(convert) + " -version > /dev/null 2>&1").c_str()) != 0) {
        state.SkipWithError("ImageMagick convert is not installed");
        return;
    }
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("convert failed");
    }
}
BENCHMARK(BM_ImageMagickMaskedComposite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
} // namespace arbolith

BENCHMARK_MAIN();
