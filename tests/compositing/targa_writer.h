/*
 * WriteTarga writes a header flagged top-left, then each row built from the pixel callback.
 * ReadTarga reverses this, reading every row in one call into a flat vector indexed by at.
 */
#pragma once
// Writes small Targa passes for the merge tests.

#include "image/targa_file.h"

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace arbolith::testing {

inline void WriteTarga(const std::string& path, int width, int height,
                       const std::function<PixelBGR(int, int)>& pixel) {
    std::ofstream out(path, std::ios::binary);
    PutFileImageSize(out, width, height, kTargaTopLeft);
    // One row buffer is refilled and written for each y.
    std::vector<PixelBGR> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) row[static_cast<std::size_t>(x)] = pixel(x, y);
        WritePixelRow(out, row.data(), width);
    }
}

// Reads a whole 24-bit Targa written by the merge (no identification field).
struct TargaImage {
    int width = 0, height = 0, descriptor = 0;
    std::vector<PixelBGR> pixels;
    PixelBGR at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

inline TargaImage ReadTarga(const std::string& path) {
    TargaImage image;
    std::ifstream in(path, std::ios::binary);
    std::int16_t w = 0, h = 0;
    std::uint8_t d = 0;
    // A header that is not Ok gives a 0 x 0 image with no pixels.
    if (GetFileImageSize(in, w, h, d) != TargaStatus::Ok) return image;
    image.width = w;
    image.height = h;
    image.descriptor = d;
    image.pixels.resize(static_cast<std::size_t>(w) * h);
    // The rows lie back to back, so w * h pixels are read as one run. A short file clears the
    // pixels, so callers see an empty image.
    if (!ReadPixelRow(in, image.pixels.data(), w * h)) image.pixels.clear();
    return image;
}

} // namespace arbolith::testing
