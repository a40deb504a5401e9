/*
 * Implements GdalElevationReader by forwarding each call to the function table of the GDAL reader
 * module. Each method fetches the table, calls an entry that fills out-parameters and an error
 * string, and on failure turns that string into an error report naming the file. When the module
 * could not be loaded, the load problem becomes the message.
 */
#include "terrain/elevation_gdal.h"

#include "core/module_loader.h"
#include "terrain/gdal_raster_reading.h"
#include "terrain/gdal_reader_module.h"

namespace arbolith {

namespace {

// The module is opened once, by the first reader that needs it.
const GdalReaderFunctions* Gdal(std::string& error) {
    // A function-local static, so the load is attempted once; its outcome, failure included, is
    // what every later call sees.
    static const LoadedModule module = LoadModule(kGdalReaderModule, kGdalReaderInterface);
    if (!module.Functions) error = module.Problem;
    return static_cast<const GdalReaderFunctions*>(module.Functions);
}

// The table keeps plain signatures across the shared-object boundary: the report is made here.
template <class Result> Result Failed(const std::string& error, const std::string& path) {
    return RunOutcome::Failure<Result>(
        ErrorReport{error, kErrorBadFormat, kReadElevationModule, path});
}

} // namespace

RasterSizeResult GdalElevationReader::Size(const std::string& path) {
    std::string error;
    const GdalReaderFunctions* gdal = Gdal(error);
    RasterSizeResult size;
    // The short-circuit skips the call when the module is missing, leaving error holding the load
    // problem.
    const bool read = gdal && gdal->Size(path, size.Width, size.Height, error);
    return read ? size : Failed<RasterSizeResult>(error, path);
}

RasterReadResult GdalElevationReader::Read(const std::string& path,
                                           const std::optional<CropRect>& crop) {
    std::string error;
    const GdalReaderFunctions* gdal = Gdal(error);
    RasterReadResult raster;
    const bool read = gdal && gdal->Read(path, crop, raster.Raster, error);
    return read ? raster : Failed<RasterReadResult>(error, path);
}

RasterReadResult GdalElevationReader::ReadPreview(const std::string& path, int maxSide) {
    std::string error;
    const GdalReaderFunctions* gdal = Gdal(error);
    RasterReadResult preview;
    const bool read = gdal && gdal->Preview(path, maxSide, preview.Raster, error);
    return read ? preview : Failed<RasterReadResult>(error, path);
}

} // namespace arbolith
