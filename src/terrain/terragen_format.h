#pragma once
// The pieces of the Terragen terrain file (.ter) format shared by its reader and writer.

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
};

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

// Reads a whole terrain of any size: heights in terrain units, one grid step one unit. False
// with a description when the file cannot be read or holds no terrain.
bool ReadTerragenRaster(const std::string& path, ElevationRaster& raster, std::string& error);
// The same from the file's bytes.
bool DecodeTerragenRaster(std::span<const std::byte> bytes, ElevationRaster& raster,
                          std::string& error);

// The size a terrain file declares. False with a description when there is no terrain.
bool ReadTerragenSize(const std::string& path, int& pointsX, int& pointsY, std::string& error);

} // namespace arbolith
