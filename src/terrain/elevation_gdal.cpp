#include "terrain/elevation_gdal.h"

#include "core/module_loader.h"
#include "terrain/gdal_reader_module.h"

namespace arbolith {

namespace {

// The module is opened once, by the first reader that needs it.
const GdalReaderFunctions* Gdal(std::string& error) {
    static const LoadedModule module = LoadModule(kGdalReaderModule, kGdalReaderInterface);
    if (!module.Functions) error = module.Problem;
    return static_cast<const GdalReaderFunctions*>(module.Functions);
}

} // namespace

bool GdalElevationReader::Size(const std::string& path, int& width, int& height,
                               std::string& error) {
    const GdalReaderFunctions* gdal = Gdal(error);
    return gdal && gdal->Size(path, width, height, error);
}

bool GdalElevationReader::Read(const std::string& path, const std::optional<CropRect>& crop,
                               ElevationRaster& raster, std::string& error) {
    const GdalReaderFunctions* gdal = Gdal(error);
    return gdal && gdal->Read(path, crop, raster, error);
}

bool GdalElevationReader::ReadPreview(const std::string& path, int maxSide,
                                      ElevationRaster& preview, std::string& error) {
    const GdalReaderFunctions* gdal = Gdal(error);
    return gdal && gdal->Preview(path, maxSide, preview, error);
}

} // namespace arbolith
