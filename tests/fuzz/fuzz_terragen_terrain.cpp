// The Terragen terrain (.ter) decoder alone, on the file's bytes.

#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "terrain/terragen_format.h"

#include <cstdlib>

namespace arbolith::fuzz {

int FuzzTerragenTerrain(const std::uint8_t* data, std::size_t size) {
    const RasterReadResult read = DecodeTerragenRaster(AsBytes(data, size));
    if (read.Done()) {
        // A decoded terrain holds exactly the points its header declares.
        const ElevationRaster& raster = read.Raster;
        if (raster.Width < 2 || raster.Height < 2 ||
            raster.Heights.size() != static_cast<std::size_t>(raster.Width) * raster.Height)
            std::abort();
    } else if (!read.Error || read.Error->description.empty()) {
        std::abort(); // every refusal says why
    }
    return 0;
}

} // namespace arbolith::fuzz
