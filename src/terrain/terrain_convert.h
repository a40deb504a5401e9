#pragma once
// Bringing a terrain of another size, or elevation data of another format, onto the scene's
// 257 x 257 grid as a Terragen file of its own: scenes keep naming a plain terrain file, and
// reloading them needs neither the source nor the library that read it.

#include "terrain/elevation_raster.h"

#include <optional>
#include <string>

namespace arbolith {

// Reads elevation rasters of one kind of file (Terragen files here, other formats through an
// adapter in the programs, fakes in tests).
class ElevationReader {
  public:
    virtual ~ElevationReader() = default;
    // The raster's size in points, or why it cannot be read.
    virtual RasterSizeResult Size(const std::string& path) = 0;
    // The raster, or the window of it: heights and steps in one unit (metres where the file
    // says), NaN where there is no data; or why it cannot be read.
    virtual RasterReadResult Read(const std::string& path, const std::optional<CropRect>& crop) = 0;
};

class TerragenElevationReader : public ElevationReader {
  public:
    RasterSizeResult Size(const std::string& path) override;
    RasterReadResult Read(const std::string& path, const std::optional<CropRect>& crop) override;
};

// True for the names Terragen files go by (.ter, .terrain), whatever the letter case.
bool IsTerragenFileName(const std::string& path);

constexpr int kTerrainPoints = 257;

struct TerrainConversion {
    std::optional<CropRect> Crop; // in source pixels
    std::string OutPath;          // empty: into the Terrains folder, named after the source
};

struct ConvertedTerrain : RunOutcome {
    std::string Path;      // the file written
    std::string SceneName; // what the scene names it by: relative to the program folder there
    int SourceWidth = 0;
    int SourceHeight = 0;
    double MetresPerUnit = 0; // one grid step of the new terrain on the ground
    float MinHeight = 0;      // in grid units
    float MaxHeight = 0;
};

// "valley_257.ter", or with a crop "valley_10_20_300x300_257.ter".
std::string ConvertedTerrainName(const std::string& source, const std::optional<CropRect>& crop);

// Reads the source (cropped), fills its holes, resamples it to 257 x 257, converts heights so
// that one grid step is one unit, and writes it as a Terragen file (replacing any file of that
// name only once it is complete). A failure's report is the reader's, or names the module
// "ConvertTerrain" and the source (the file written, when writing failed).
ConvertedTerrain ConvertTerrainFile(const std::string& source, const TerrainConversion& options,
                                    ElevationReader& reader, const std::string& programFolder);

} // namespace arbolith
