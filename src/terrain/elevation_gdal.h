#pragma once
// Elevation data of the formats GDAL reads (GeoTIFF, SRTM .hgt, Esri ASCII grid, ENVI, 16-bit
// PNG ...): band 1, with no-data points as NaN, heights and steps in metres.
//
// Heights: band 1 with its scale, offset and unit (feet are converted). Steps: the pixel size,
// in metres through the linear unit of a projected reference system; for a geographic one the
// angles are measured on its ellipsoid at the latitude of the centre of the area read. A raster
// without georeferencing counts its pixels and its values as metres.
//
// The raster comes north up, the north row first, whichever way the file runs: a positive pixel
// height in the geotransform (rows from south to north, as GDAL's Terragen driver gives them) or
// a negative pixel width is followed, and a crop counts from the north-west corner. A rotated
// geotransform is refused.
//
// GDAL itself is loaded with the module arbolith_gdal_reader.so when the first file is read; a
// missing module is reported as the read's error. Reports name the module "ReadElevation" and the
// file.

#include "terrain/terrain_convert.h"

namespace arbolith {

class GdalElevationReader : public ElevationReader {
  public:
    RasterSizeResult Size(const std::string& path) override;
    RasterReadResult Read(const std::string& path, const std::optional<CropRect>& crop) override;

    // A coarse picture of the whole raster, at most maxSide points on its longer side (nearest
    // points, no-data as NaN), to choose a crop on.
    RasterReadResult ReadPreview(const std::string& path, int maxSide);
};

} // namespace arbolith
