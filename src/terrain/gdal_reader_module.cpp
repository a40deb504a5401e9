// The entry of the module arbolith_gdal_reader.so (see core/module_loader.h).

#include "terrain/gdal_reader_module.h"
#include "core/module_loader.h"
#include "terrain/gdal_raster_reading.h"

namespace {

using namespace arbolith;

bool Size(const std::string& path, int& width, int& height, std::string& error) {
    const RasterSizeResult size = GdalRasterSize(path);
    // The outputs are written only when the read succeeded; the returned flag and the error come
    // from PassOutcome.
    if (size.Done()) {
        width = size.Width;
        height = size.Height;
    }
    return PassOutcome(size, error);
}

bool Read(const std::string& path, const std::optional<CropRect>& crop, ElevationRaster& raster,
          std::string& error) {
    RasterReadResult read = GdalRasterRead(path, crop);
    // Moving the raster out avoids copying its heights.
    if (read.Done()) raster = std::move(read.Raster);
    return PassOutcome(read, error);
}

bool Preview(const std::string& path, int maxSide, ElevationRaster& preview, std::string& error) {
    RasterReadResult read = GdalRasterPreview(path, maxSide);
    if (read.Done()) preview = std::move(read.Raster);
    return PassOutcome(read, error);
}

} // namespace

// extern "C" keeps the name unmangled and default visibility exports it, so the symbol can be
// found by name.
extern "C" __attribute__((visibility("default"))) const void*
arbolith_module_functions(int interfaceVersion) {
    static const arbolith::GdalReaderFunctions functions{&Size, &Read, &Preview};
    // A caller built for another interface version gets null rather than a table whose layout may
    // differ.
    return interfaceVersion == arbolith::kGdalReaderInterface ? &functions : nullptr;
}
