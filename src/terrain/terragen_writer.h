#pragma once
// Writing elevation rasters as Terragen terrain files (.ter).

#include "core/run_outcome.h"
#include "terrain/elevation_raster.h"

#include <cstdint>
#include <string>

namespace arbolith {

struct TerragenScaling {
    std::int16_t HeightScale = 1;
    std::int16_t BaseHeight = 0;
};

// The HeightScale and BaseHeight that hold every height from minHeight to maxHeight with the
// finest step the 16-bit words allow. False when no pair can hold them.
bool ChooseTerragenScaling(double minHeight, double maxHeight, TerragenScaling& scaling);

// The elevation word closest to a height.
std::int16_t TerragenWord(float height, const TerragenScaling& scaling);

// The bytes of a terrain file, or why a raster's heights do not fit one.
struct TerragenEncoding : RunOutcome {
    std::string Bytes;
};

// The bytes of a terrain file holding the raster (heights in grid units, its MetresPerUnit as
// the scale). Fails (module "WriteTerragen") when its heights do not fit a terrain file.
TerragenEncoding EncodeTerragen(const ElevationRaster& raster);

} // namespace arbolith
