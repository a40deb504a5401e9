#pragma once
// GDAL's side of GdalElevationReader (terrain/elevation_gdal.h, which describes what is read):
// the only code that calls GDAL. It is built into the module arbolith_gdal_reader.so, which the
// reader opens on first use, so that a program start never loads GDAL and its many libraries.

#include "terrain/terrain_convert.h"

#include <optional>
#include <string>

namespace arbolith {

// The module named in the reports of GDAL's reads.
inline constexpr const char* kReadElevationModule = "ReadElevation";

RasterSizeResult GdalRasterSize(const std::string& path);
RasterReadResult GdalRasterRead(const std::string& path, const std::optional<CropRect>& crop);
RasterReadResult GdalRasterPreview(const std::string& path, int maxSide);

} // namespace arbolith
