#pragma once
// The table of functions the module arbolith_gdal_reader.so gives GdalElevationReader.

#include "terrain/terrain_convert.h"

#include <optional>
#include <string>

namespace arbolith {

constexpr const char* kGdalReaderModule = "arbolith_gdal_reader.so";
// Raised whenever the table or a type passed through it changes.
constexpr int kGdalReaderInterface = 1;

struct GdalReaderFunctions {
    bool (*Size)(const std::string& path, int& width, int& height, std::string& error);
    bool (*Read)(const std::string& path, const std::optional<CropRect>& crop,
                 ElevationRaster& raster, std::string& error);
    bool (*Preview)(const std::string& path, int maxSide, ElevationRaster& preview,
                    std::string& error);
};

} // namespace arbolith
