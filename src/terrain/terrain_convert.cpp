#include "terrain/terrain_convert.h"

#include "core/paths.h"
#include "core/text_file.h"
#include "terrain/nodata_fill.h"
#include "terrain/raster_resample.h"
#include "terrain/terragen_format.h"
#include "terrain/terragen_writer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <new>

namespace arbolith {

namespace fs = std::filesystem;

bool TerragenElevationReader::Size(const std::string& path, int& width, int& height,
                                   std::string& error) {
    return ReadTerragenSize(path, width, height, error);
}

bool TerragenElevationReader::Read(const std::string& path, const std::optional<CropRect>& crop,
                                   ElevationRaster& raster, std::string& error) {
    if (!ReadTerragenRaster(path, raster, error)) return false;
    if (crop) raster = CropRaster(raster, *crop);
    return true;
}

bool IsTerragenFileName(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".ter" || ext == ".terrain";
}

std::string ConvertedTerrainName(const std::string& source, const std::optional<CropRect>& crop) {
    std::string name = fs::path(source).stem().string();
    if (name.empty()) name = "terrain";
    if (crop) {
        name += "_" + std::to_string(crop->X) + "_" + std::to_string(crop->Y) + "_" +
                std::to_string(crop->W) + "x" + std::to_string(crop->H);
    }
    return name + "_257.ter";
}

namespace {

// Heights and steps in units of one grid step (the geometric mean of the two steps, so that a
// stretched non-square source keeps its mean slope).
void ToGridUnits(ElevationRaster& raster) {
    const double unit = std::sqrt(raster.StepX * raster.StepY);
    for (float& h : raster.Heights) h = static_cast<float>(h / unit);
    raster.StepX /= unit;
    raster.StepY /= unit;
    raster.MetresPerUnit *= unit;
}

std::string SizeText(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

} // namespace

namespace {

bool Convert(const std::string& source, const TerrainConversion& options, ElevationReader& reader,
             const std::string& programFolder, ConvertedTerrain& result, std::string& error) {
    ConvertedTerrain out;
    if (!reader.Size(source, out.SourceWidth, out.SourceHeight, error)) return false;
    if (options.Crop && !CropFits(*options.Crop, out.SourceWidth, out.SourceHeight)) {
        const CropRect& c = *options.Crop;
        error = "The crop " + std::to_string(c.X) + "," + std::to_string(c.Y) + "," +
                std::to_string(c.W) + "," + std::to_string(c.H) + " does not lie inside the " +
                SizeText(out.SourceWidth, out.SourceHeight) + " points of the source";
        return false;
    }
    const int readWidth = options.Crop ? options.Crop->W : out.SourceWidth;
    const int readHeight = options.Crop ? options.Crop->H : out.SourceHeight;
    error = RasterSizeProblem(readWidth, readHeight, options.Crop.has_value());
    if (!error.empty()) return false;
    ElevationRaster raster;
    if (!reader.Read(source, options.Crop, raster, error)) return false;
    if (raster.Width < 2 || raster.Height < 2) {
        error = "The raster has only " + SizeText(raster.Width, raster.Height) + " points";
        return false;
    }
    if (!FillNoData(raster)) {
        error = "The raster holds no elevation data";
        return false;
    }
    raster = ResampleRaster(raster, kTerrainPoints, kTerrainPoints);
    ToGridUnits(raster);
    std::string bytes;
    if (!EncodeTerragen(raster, bytes, error)) return false;

    if (options.OutPath.empty()) {
        out.SceneName = "Terrains/" + ConvertedTerrainName(source, options.Crop);
        out.Path = JoinPath(programFolder, out.SceneName);
    } else {
        out.SceneName = options.OutPath;
        out.Path = options.OutPath;
    }
    std::error_code ec;
    const fs::path folder = fs::path(out.Path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (const int e = WriteFileAtomically(out.Path, bytes); e != 0) {
        error = std::string(std::strerror(e)) + ": " + out.Path;
        return false;
    }
    const auto [low, high] = std::minmax_element(raster.Heights.begin(), raster.Heights.end());
    out.MinHeight = *low;
    out.MaxHeight = *high;
    out.MetresPerUnit = raster.MetresPerUnit;
    result = std::move(out);
    return true;
}

} // namespace

bool ConvertTerrainFile(const std::string& source, const TerrainConversion& options,
                        ElevationReader& reader, const std::string& programFolder,
                        ConvertedTerrain& result, std::string& error) {
    try {
        return Convert(source, options, reader, programFolder, result, error);
    } catch (const std::bad_alloc&) {
        error = "Not enough memory for a raster this large; import a crop of it";
        return false;
    }
}

} // namespace arbolith
