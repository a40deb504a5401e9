/*
 * Writes five 3840 x 2160 Targa passes by calling a pixel function for every pixel, row by row.
 * WriteUhdPass writes the size header once and then fills and writes one reused row buffer per
 * line. WriteUhdPasses gives it five pattern lambdas: gradients, fixed colour bands and stripes.
 */
#pragma once
// Five 3840 x 2160 passes (Arbolith-R0.tga ... Arbolith-R4.tga, about 25 MB each) in which
// objects, terrain, water, hazy edges and black gaps all occur: the merge benchmarks' input.

#include "compositing/pass_file.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace arbolith::bench {

constexpr int kUhdWidth = 3840;
constexpr int kUhdHeight = 2160;

// A pass whose pixels come from f(x, y).
template <typename F> void WriteUhdPass(const std::string& path, F f) {
    std::ofstream out(path, std::ios::binary);
    PutFileImageSize(out, kUhdWidth, kUhdHeight, kTargaTopLeft);
    std::vector<PixelBGR> row(kUhdWidth);
    for (int y = 0; y < kUhdHeight; ++y) {
        for (int x = 0; x < kUhdWidth; ++x) row[x] = f(x, y);
        WritePixelRow(out, row.data(), kUhdWidth);
    }
}

inline void WriteUhdPasses(const std::string& scenesFolder) {
    // Keeps only the low eight bits, so the gradients wrap every 256 pixels; for example, x = 300
    // gives 44.
    const auto byte = [](int v) { return static_cast<std::uint8_t>(v & 0xFF); };
    const auto path = [&](const char* name) { return scenesFolder + "/" + name; };
    WriteUhdPass(path("Arbolith-R0.tga"), [&](int x, int y) {
        return PixelBGR{byte(x), byte(y), byte(x + y)};
    });
    WriteUhdPass(path("Arbolith-R1.tga"), [&](int x, int y) {
        return PixelBGR{byte(x * 3), byte(y * 5), 90};
    });
    WriteUhdPass(path("Arbolith-R2.tga"), [&](int x, int y) {
        // Six fixed colours repeat in diagonal bands, each 7 pixels wide and 5 pixels tall. For
        // example, x = 14, y = 5 gives (2 + 1) % 6 = 3, the {0, 100, 100} colour. k = 4 supplies
        // the black pixels.
        const int k = (x / 7 + y / 5) % 6;
        if (k == 0) return PixelBGR{0, 0, 255};
        if (k == 1) return PixelBGR{0, 255, 0};
        if (k == 2) return PixelBGR{200, 0, 0};
        if (k == 3) return PixelBGR{0, 100, 100};
        if (k == 4) return PixelBGR{0, 0, 0};
        return PixelBGR{0, 180, 40};
    });
    WriteUhdPass(path("Arbolith-R3.tga"), [&](int x, int y) {
        return PixelBGR{byte(x ^ y), 0, 0};
    });
    // The first channel is 0 on every fifth column (x = 0, 5, 10, ...) and 255 on every other
    // column.
    WriteUhdPass(path("Arbolith-R4.tga"), [&](int x, int) {
        return PixelBGR{byte(x % 5 ? 255 : 0), 0, 0};
    });
}

} // namespace arbolith::bench
