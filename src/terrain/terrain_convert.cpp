/*
 * Converts any elevation raster into a 257 x 257 Terragen file and adapts Terragen files
 * themselves to the ElevationReader interface. Convert checks the declared size and the crop
 * before reading anything, then reads, fills holes, resamples, rescales to grid units and encodes;
 * only after encoding succeeds does it pick the output path and replace the file atomically. The
 * two Failed overloads build a failure either from a new description or by copying the report of a
 * failed step. ConvertTerrainFile turns running out of memory anywhere in that chain into an
 * ENOMEM report.
 */
#include "terrain/terrain_convert.h"

#include "core/paths.h"
#include "core/text_file.h"
#include "terrain/nodata_fill.h"
#include "terrain/raster_resample.h"
#include "terrain/terragen_format.h"
#include "terrain/terragen_writer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <new>

namespace arbolith {

namespace fs = std::filesystem;

RasterSizeResult TerragenElevationReader::Size(const std::string& path) {
    return ReadTerragenSize(path);
}

RasterReadResult TerragenElevationReader::Read(const std::string& path,
                                               const std::optional<CropRect>& crop) {
    RasterReadResult read = ReadTerragenRaster(path);
    // The crop is taken from the whole raster after reading, and only when the read succeeded.
    if (read.Done() && crop) read.Raster = CropRaster(read.Raster, *crop);
    return read;
}

bool IsTerragenFileName(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".ter" || ext == ".terrain";
}

std::string ConvertedTerrainName(const std::string& source, const std::optional<CropRect>& crop) {
    std::string name = fs::path(source).stem().string();
    // An empty stem, as for an empty source path, still yields a usable name.
    if (name.empty()) name = "terrain";
    if (crop) {
        name += "_" + std::to_string(crop->X) + "_" + std::to_string(crop->Y) + "_" +
                std::to_string(crop->W) + "x" + std::to_string(crop->H);
    }
    // Every converted name ends in "_257.ter", so an uncropped "valley.ter" becomes
    // "valley_257.ter".
    return name + "_257.ter";
}

namespace {

// Heights and steps in units of one grid step (the geometric mean of the two steps, so that a
// stretched non-square source keeps its mean slope).
void ToGridUnits(ElevationRaster& raster) {
    // The unit is the geometric mean of the steps: steps 30 and 120 give 60, so a height of 600
    // becomes 10, the steps become 0.5 and 2, and MetresPerUnit is multiplied by 60.
    const double unit = std::sqrt(raster.StepX * raster.StepY);
    for (float& h : raster.Heights) h = static_cast<float>(h / unit);
    raster.StepX /= unit;
    raster.StepY /= unit;
    raster.MetresPerUnit *= unit;
}

std::string SizeText(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

} // namespace

namespace {

constexpr const char* kConvertModule = "ConvertTerrain";

ConvertedTerrain Failed(std::string description, int number, const std::string& file) {
    return RunOutcome::Failure<ConvertedTerrain>(
        ErrorReport{std::move(description), number, kConvertModule, file});
}

// A failure of a step whose own result says why.
ConvertedTerrain Failed(const RunOutcome& step) {
    ConvertedTerrain failed;
    // Assigning through the base copies only the step's outcome and report; the conversion's own
    // fields keep their defaults.
    static_cast<RunOutcome&>(failed) = step;
    return failed;
}

ConvertedTerrain Convert(const std::string& source, const TerrainConversion& options,
                         ElevationReader& reader, const std::string& programFolder) {
    ConvertedTerrain out;
    // The size comes first so the crop and the size limits are checked without loading the raster.
    const RasterSizeResult size = reader.Size(source);
    if (!size.Done()) return Failed(size);
    out.SourceWidth = size.Width;
    out.SourceHeight = size.Height;
    if (options.Crop && !CropFits(*options.Crop, out.SourceWidth, out.SourceHeight)) {
        const CropRect& c = *options.Crop;
        return Failed("The crop " + std::to_string(c.X) + "," + std::to_string(c.Y) + "," +
                          std::to_string(c.W) + "," + std::to_string(c.H) +
                          " does not lie inside the " +
                          SizeText(out.SourceWidth, out.SourceHeight) + " points of the source",
                      kErrorBadValue, source);
    }
    const int readWidth = options.Crop ? options.Crop->W : out.SourceWidth;
    const int readHeight = options.Crop ? options.Crop->H : out.SourceHeight;
    // The limit applies to what will be read, the crop when there is one, and the crop flag is
    // passed so the message can suit that case.
    if (std::string problem = RasterSizeProblem(readWidth, readHeight, options.Crop.has_value());
        !problem.empty())
        return Failed(std::move(problem), kErrorFileTooLarge, source);
    RasterReadResult read = reader.Read(source, options.Crop);
    if (!read.Done()) return Failed(read);
    ElevationRaster& raster = read.Raster;
    // Fewer than two points on a side give no grid steps to resample between.
    if (raster.Width < 2 || raster.Height < 2) {
        return Failed("The raster has only " + SizeText(raster.Width, raster.Height) + " points",
                      kErrorBadFormat, source);
    }
    if (!FillNoData(raster))
        return Failed("The raster holds no elevation data", kErrorBadFormat, source);
    // Resampling follows the filling, and the grid units follow the resampling, so encoding and
    // the reported range see the final 257 x 257 heights.
    raster = ResampleRaster(raster, kTerrainPoints, kTerrainPoints);
    ToGridUnits(raster);
    const TerragenEncoding encoded = EncodeTerragen(raster);
    if (!encoded.Done()) return Failed(encoded);

    // With no output path the scene names the file relative to the program folder and the write
    // goes to the joined path; an explicit path serves as both.
    if (options.OutPath.empty()) {
        out.SceneName = "Terrains/" + ConvertedTerrainName(source, options.Crop);
        out.Path = JoinPath(programFolder, out.SceneName);
    } else {
        out.SceneName = options.OutPath;
        out.Path = options.OutPath;
    }
    std::error_code ec;
    const fs::path folder = fs::path(out.Path).parent_path();
    // Any error in creating the folder shows up as a failure of the write that follows.
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (const int e = WriteFileAtomically(out.Path, encoded.Bytes); e != 0)
        return Failed(std::string(std::strerror(e)) + ": " + out.Path, e, out.Path);
    // The heights cannot be empty here, since EncodeTerragen fails on an empty raster.
    const auto [low, high] = std::minmax_element(raster.Heights.begin(), raster.Heights.end());
    out.MinHeight = *low;
    out.MaxHeight = *high;
    out.MetresPerUnit = raster.MetresPerUnit;
    return out;
}

} // namespace

ConvertedTerrain ConvertTerrainFile(const std::string& source, const TerrainConversion& options,
                                    ElevationReader& reader, const std::string& programFolder) {
    // Only std::bad_alloc is turned into a report; other exceptions pass to the caller.
    try {
        return Convert(source, options, reader, programFolder);
    } catch (const std::bad_alloc&) {
        return Failed("Not enough memory for a raster this large; import a crop of it", ENOMEM,
                      source);
    }
}

} // namespace arbolith
