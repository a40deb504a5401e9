/*
 * Builds the bytes of a Terragen terrain file in memory from an elevation raster. EncodeTerragen
 * takes the raster's height range, asks ChooseTerragenScaling for a HeightScale and BaseHeight
 * that bring every height into a signed 16-bit word, and then appends the header, the SIZE, XPTS,
 * YPTS, SCAL and ALTW chunks, one word per height from TerragenWord, padding and the EOF tag. The
 * unnamed helpers append little-endian fields to the growing string.
 */
#include "terrain/terragen_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace arbolith {

namespace {

// Low byte first, keeping two's-complement bits for negative values: -2 gives the bytes FE FF.
void Int16(std::string& out, int v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Float(std::string& out, float f) {
    char b[4];
    std::memcpy(b, &f, 4); // this platform is little-endian, as the format
    out.append(b, 4);
}

// A four-byte tag, the value and a zero word, so each of these chunks takes 8 bytes.
void Word(std::string& out, const char* tag, int value) {
    out.append(tag, 4);
    Int16(out, value);
    Int16(out, 0);
}

// A height maps to the word (height - base) * 65536 / scale, so both extremes must land in the
// int16 range. For heights 0 to 100 with base 50, scale 100 gives 32768 at the top and fails,
// while scale 101 gives about 32444.8 and fits.
bool Fits(double minHeight, double maxHeight, int scale, int base) {
    return (maxHeight - base) * 65536.0 / scale <= 32767.0 &&
           (minHeight - base) * 65536.0 / scale >= -32768.0;
}

} // namespace

bool ChooseTerragenScaling(double minHeight, double maxHeight, TerragenScaling& scaling) {
    if (!std::isfinite(minHeight) || !std::isfinite(maxHeight) || minHeight > maxHeight)
        return false;
    // Centring the base on the range lets the words spread evenly on both sides of zero.
    const double middle = std::round((minHeight + maxHeight) / 2);
    if (middle < -32768 || middle > 32767) return false;
    const int base = static_cast<int>(middle);
    // The smallest scale gives the finest step; the rounded base costs at most a unit or two.
    const double range = maxHeight - minHeight;
    if (range > 32767) return false;
    // The words span about scale units in all, so no scale below the range can fit, and the search
    // starts at its ceiling. The rounded base can push the answer a step or two higher, as 101 for
    // the range 0 to 100.
    for (int scale = std::max(1, static_cast<int>(std::ceil(range))); scale <= 32767; ++scale) {
        if (Fits(minHeight, maxHeight, scale, base)) {
            scaling.HeightScale = static_cast<std::int16_t>(scale);
            scaling.BaseHeight = static_cast<std::int16_t>(base);
            return true;
        }
    }
    return false;
}

// The inverse of TerragenHeight, rounded to the nearest word; a height outside the chosen range is
// clamped to the end word rather than wrapping.
std::int16_t TerragenWord(float height, const TerragenScaling& scaling) {
    const double e = std::round((static_cast<double>(height) - scaling.BaseHeight) * 65536.0 /
                                scaling.HeightScale);
    return static_cast<std::int16_t>(std::clamp(e, -32768.0, 32767.0));
}

TerragenEncoding EncodeTerragen(const ElevationRaster& raster) {
    const auto [low, high] = std::minmax_element(raster.Heights.begin(), raster.Heights.end());
    TerragenScaling scaling;
    // An empty raster has no extremes (low equals end) and fails without a range in the message.
    if (low == raster.Heights.end() || !ChooseTerragenScaling(*low, *high, scaling)) {
        std::string error = "The heights do not fit a terrain file";
        if (low != raster.Heights.end()) {
            error +=
                " (from " + std::to_string(*low) + " to " + std::to_string(*high) + " grid units)";
        }
        return RunOutcome::Failure<TerragenEncoding>(
            ErrorReport{std::move(error), kErrorBadValue, "WriteTerragen", ""});
    }
    std::string out = "TERRAGENTERRAIN ";
    // 64 bytes cover the 16-byte header and 48 bytes of chunks (SIZE, XPTS and YPTS at 8 each,
    // SCAL 16, ALTW 8), plus two bytes per height.
    out.reserve(out.size() + 64 + raster.Heights.size() * 2);
    Word(out, "SIZE", std::min(raster.Width, raster.Height) - 1);
    Word(out, "XPTS", raster.Width);
    Word(out, "YPTS", raster.Height);
    // The heights and the steps are both in grid units, so one scale serves all three axes.
    const auto scale = static_cast<float>(raster.MetresPerUnit);
    out.append("SCAL", 4);
    Float(out, scale);
    Float(out, scale);
    Float(out, scale);
    out.append("ALTW", 4);
    Int16(out, scaling.HeightScale);
    Int16(out, scaling.BaseHeight);
    for (const float h : raster.Heights) Int16(out, TerragenWord(h, scaling));
    // Pads with zero bytes to a multiple of four before the EOF tag; with an odd number of
    // heights, the two-byte words leave the length two short of that.
    if (out.size() % 4 != 0) out.append(4 - out.size() % 4, '\0');
    out.append("EOF ", 4);
    TerragenEncoding encoded;
    encoded.Bytes = std::move(out);
    return encoded;
}

} // namespace arbolith
