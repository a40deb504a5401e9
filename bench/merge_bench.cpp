// Merging five 3840 x 2160 passes, beside ImageMagick's two-layer masked composite of images of
// the same size, a plain row loop over two masked layers, a plain memory copy of the bytes, the
// same bytes read from and written to files with no work on them, and the rule alone in memory.
#include "compositing/merge_files.h"
#include "compositing/pass_file.h"
#include "core/ui.h"
#include "uhd_passes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace arbolith {
namespace {

constexpr int kWidth = bench::kUhdWidth;
constexpr int kHeight = bench::kUhdHeight;

const std::filesystem::path& Home() {
    static const std::filesystem::path home = [] {
        const auto folder = std::filesystem::temp_directory_path() / "arbolith-merge-bench";
        std::filesystem::create_directories(folder / "Scenes");
        return folder;
    }();
    return home;
}

std::string ScenePath(const std::string& name) { return (Home() / "Scenes" / name).string(); }

void PreparePasses() {
    static const bool done = (bench::WriteUhdPasses((Home() / "Scenes").string()), true);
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
BENCHMARK(BM_MergeFiveUhdPasses)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

// The per-pixel rule alone, on one UHD frame held in memory, one thread: the merge less its
// reading and writing.
void BM_MergeRuleInMemory(benchmark::State& state) {
    const std::size_t pixels = std::size_t{kWidth} * kHeight;
    std::vector<PixelBGR> background(pixels), objects(pixels), mask(pixels), shadow(pixels),
        falseShadow(pixels), output(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        const auto byte = [](std::size_t v) {
            return static_cast<std::uint8_t>(v * 2654435761u >> 24);
        };
        background[i] = {byte(i), byte(i + 1), byte(i + 2)};
        objects[i] = {byte(i + 3), byte(i + 4), byte(i + 5)};
        const std::uint8_t k = byte(i / 7) % 6;
        mask[i] = k == 0   ? PixelBGR{0, 0, 255}
                  : k == 1 ? PixelBGR{0, 255, 0}
                  : k == 2 ? PixelBGR{200, 0, 0}
                  : k == 3 ? PixelBGR{0, 100, 100}
                  : k == 4 ? PixelBGR{}
                           : PixelBGR{0, 180, 40};
        shadow[i] = {byte(i + 6), 0, 0};
        falseShadow[i] = {static_cast<std::uint8_t>(i % 5 ? 255 : 0), 0, 0};
    }
    SceneState scene;
    scene.HazeColour = Rgb(220, 240, 240);
    scene.ShadowColour = Rgb(100, 130, 200);
    scene.ShadowLightness = 50;
    scene.WaterShadows = kTrue;
    MergeState merge;
    SetUpColours(merge, scene);
    for (auto _ : state) {
        PixelBGR remembered{};
        for (std::size_t y = 0; y < kHeight; ++y) {
            const std::size_t at = y * kWidth;
            const MergeRowPixels row{background.data() + at,  objects.data() + at,
                                     mask.data() + at,        shadow.data() + at,
                                     falseShadow.data() + at, output.data() + at};
            remembered = MergeRow(row, kWidth, merge, remembered);
        }
        benchmark::DoNotOptimize(output.data());
    }
}
BENCHMARK(BM_MergeRuleInMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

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

// The floor for any merge from files to a file on this machine: the five passes read and an image
// of the same size written (the old one removed first, as the merge does), in the merge's strips
// and threads, with no work on the pixels.
void BM_FilesOnlySameBytes(benchmark::State& state) {
    PreparePasses();
    const std::size_t stripPixels = 32 * 1024;
    const std::size_t total = std::size_t{kWidth} * kHeight;
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    for (auto _ : state) {
        std::filesystem::remove(ScenePath("files-only.tga"));
        std::array<PassReader, 5> passes;
        for (int k = 0; k < 5; ++k)
            passes[k].Open(ScenePath("Arbolith-R" + std::to_string(k) + ".tga"));
        ImageWriter out;
        out.Create(ScenePath("files-only.tga"), kWidth, kHeight);
        std::atomic<std::size_t> next{0};
        const auto work = [&] {
            std::vector<PixelBGR> buffer(stripPixels * 6);
            for (std::size_t first; (first = next++ * stripPixels) < total;) {
                const std::size_t count = std::min(stripPixels, total - first);
                for (int k = 0; k < 5; ++k)
                    passes[k].Read(first, buffer.data() + k * stripPixels, count);
                out.Write(first, buffer.data() + 5 * stripPixels, count);
            }
        };
        std::vector<std::thread> others;
        for (unsigned t = 1; t < threads; ++t) others.emplace_back(work);
        work();
        for (std::thread& t : others) t.join();
        if (!out.Close()) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_FilesOnlySameBytes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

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
    const char* convert =
        std::filesystem::exists("/usr/bin/convert") ? "/usr/bin/convert" : "convert";
    const std::string command = std::string(convert) + " '" + ScenePath("Arbolith-R0.tga") + "' '" +
                                ScenePath("Arbolith-R1.tga") + "' '" +
                                ScenePath("Arbolith-R2.tga") + "' -composite '" +
                                ScenePath("magick-out.tga") + "' 2>/dev/null";
    if (std::system((std::string(convert) + " -version > /dev/null 2>&1").c_str()) != 0) {
        state.SkipWithError("ImageMagick convert is not installed");
        return;
    }
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("convert failed");
    }
}
BENCHMARK(BM_ImageMagickMaskedComposite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace
} // namespace arbolith

BENCHMARK_MAIN();
