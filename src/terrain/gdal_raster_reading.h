#pragma once
// GDAL's side of GdalElevationReader (terrain/elevation_gdal.h, which describes what is read):
// the only code that calls GDAL. It is built into the module arbolith_gdal_reader.so, which the
// reader opens on first use, so that a program start never loads GDAL and its many libraries.

#include "terrain/terrain_convert.h"

#include <optional>
#include <string>

namespace arbolith {

bool GdalRasterSize(const std::string& path, int& width, int& height, std::string& error);
bool GdalRasterRead(const std::string& path, const std::optional<CropRect>& crop,
                    ElevationRaster& raster, std::string& error);
bool GdalRasterPreview(const std::string& path, int maxSide, ElevationRaster& preview,
                       std::string& error);

} // namespace arbolith
