#pragma once
// A still pass split into row bands, one farm task each, and the bands joined into the pass.
//
// POV-Ray 3.7 renders in blocks of 32 x 32 pixels and decides anti-aliasing (and the mosaic
// preview's pixel grid) within a block. Bands that start on a block row therefore render every
// pixel exactly as the whole image does; bands cut elsewhere differ in single pixels along the
// cut. So bands are made of whole block rows.

#include "core/run_outcome.h"

#include <cstdint>
#include <string>
#include <vector>

namespace arbolith {

constexpr std::int32_t kPovRayBlockRows = 32;

struct RowBand {
    std::int32_t FirstRow = 0; // 1-based, both included
    std::int32_t LastRow = 0;
};

// Up to bandCount bands of whole block rows covering rows 1 .. height, as even as the blocks
// allow; fewer when the image has fewer block rows than bandCount.
std::vector<RowBand> SplitRows(std::int32_t height, std::int32_t bandCount);

// The lines of a pass INI changed to render only the band into bandImage (POV-Ray writes the
// whole image size with the other rows left black). False when a line to change is missing.
bool BandIniLines(std::vector<std::string>& lines, const RowBand& band, std::int32_t height,
                  const std::string& bandImage);

// The value of "Key = value" / "Key=value" in INI lines (the last one, keys matched without
// regard to case), or "" when absent.
std::string IniValue(const std::vector<std::string>& lines, const std::string& key);

// Replaces the last line of that key (matched as IniValue does) with line; false when there is
// none.
bool ReplaceIniLine(std::vector<std::string>& lines, const std::string& key,
                    const std::string& line);

struct BandImage {
    std::string Path;
    RowBand Rows;
};

// Writes passImage (top row first) from the rows of each band image. Fails when a band is
// missing, of another size than the others or unreadable; passImage is then not written.
RunOutcome JoinBands(const std::vector<BandImage>& bands, const std::string& passImage);

} // namespace arbolith
