// The entry of the module arbolith_gdal_reader.so (see core/module_loader.h).

#include "terrain/gdal_reader_module.h"
#include "terrain/gdal_raster_reading.h"

extern "C" __attribute__((visibility("default"))) const void*
arbolith_module_functions(int interfaceVersion) {
    static const arbolith::GdalReaderFunctions functions{
        &arbolith::GdalRasterSize, &arbolith::GdalRasterRead, &arbolith::GdalRasterPreview};
    return interfaceVersion == arbolith::kGdalReaderInterface ? &functions : nullptr;
}
