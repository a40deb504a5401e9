#pragma once
// The pieces of the Terragen terrain file (.ter) format shared by its reader and writer.

#include "core/error_report.h"
#include "terrain/elevation_raster.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace arbolith {

// A failure while reading: its description goes into the warning.
struct TerragenReadError {
    std::string description;
    int number = kErrorBadFormat; // or the errno value of a failed read
};

// The module named in the reports of the readers below.
inline constexpr const char* kReadTerragenModule = "ReadTerragen";

// Little-endian reads from an open file or from bytes in memory; each throws TerragenReadError.
class TerragenReader {
  public:
    explicit TerragenReader(std::FILE* file) : file_(file) {}
    explicit TerragenReader(std::span<const std::byte> bytes) : bytes_(bytes) {}
    void Bytes(void* out, std::size_t count);
    // False at a clean end of file before the first byte.
    bool Tag(char (&tag)[4]);
    std::int16_t Int16();
    float Float();
    void Skip(std::size_t count);
    // The bytes after the position, so that a length can be checked before allocating.
    std::uintmax_t Remaining() const;

  private:
    std::FILE* file_ = nullptr;
    std::span<const std::byte> bytes_;
    std::size_t at_ = 0;
};

struct TerragenHeader {
    int pointsX = -1; // -1: no XPTS chunk
    int pointsY = -1;
    int size = -1;     // -1: no SIZE chunk
    float scaleX = 30; // SCAL, metres per unit (Terragen's default without the chunk)
    float scaleY = 30;
    float scaleZ = 30;
};

// Scans the chunks up to the ALTW tag. False when the file ends first.
bool ScanTerragenHeader(TerragenReader& in, TerragenHeader& header);

// The point counts a header describes. A square terrain may leave out XPTS and YPTS, and then
// SIZE holds the points per side less one; without either the terrain has 257 x 257 points.
void TerragenPointCounts(const TerragenHeader& header, int& pointsX, int& pointsY);

// The height of an elevation word.
inline float TerragenHeight(std::int16_t elevation, std::int16_t heightScale,
                            std::int16_t baseHeight) {
    return static_cast<float>(baseHeight) +
           static_cast<float>(elevation) * static_cast<float>(heightScale) / 65536.0f;
}

// Reads a whole terrain of any size: heights in terrain units, one grid step one unit. Fails,
// naming the file, when it cannot be read or holds no terrain.
RasterReadResult ReadTerragenRaster(const std::string& path);
// The same from the file's bytes.
RasterReadResult DecodeTerragenRaster(std::span<const std::byte> bytes);

// The size (points) a terrain file declares. Fails, naming the file, when there is no terrain.
RasterSizeResult ReadTerragenSize(const std::string& path);

} // namespace arbolith
