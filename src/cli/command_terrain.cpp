/*
 * Reads a terrain file's size. For Terragen files, or when a conversion is asked for, it then
 * imports the terrain into the scene and prints its points, altitude range, and the elevation and
 * slope at each --at point. Terragen files are read by TerragenElevationReader and all other files
 * by GdalElevationReader, both through the shared ElevationReader interface. A conversion
 * (--resample, --crop or --out) goes through ImportConvertedTerrain, which writes a converted
 * file. Otherwise the source becomes the scene's terrain file and is imported as it is.
 * ResultNumber formats numbers for the other commands too.
 */
#include "cli/commands.h"
#include "core/paths.h"
#include "terrain/elevation.h"
#include "terrain/elevation_gdal.h"
#include "terrain/terrain_import.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>

namespace arbolith::cli {

// "%.9g" prints up to nine significant digits with no trailing zeros: 0.5 gives "0.5" and
// 1234567890 gives "1.23456789e+09". 40 characters hold any such result.
std::string ResultNumber(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

namespace {

std::optional<CropRect> CropOption(const Arguments& args) {
    const auto text = args.Value("--crop");
    if (!text) return std::nullopt;
    // NumberList takes exactly four numbers, X, Y, W and H. Each must be whole, non-negative and
    // at most 1e9, which keeps the int casts below INT_MAX.
    const std::vector<double> n = NumberList(*text, 4, "--crop");
    for (const double v : n) {
        if (v < 0 || v != std::floor(v) || v > 1e9)
            throw UsageError("--crop takes whole pixel numbers X,Y,W,H");
    }
    return CropRect{static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]),
                    static_cast<int>(n[3])};
}

} // namespace

int RunTerrain(CliSession& session) {
    std::vector<std::vector<double>> points;
    // Each --at takes exactly two numbers, x and y, and they are checked here before any file is
    // read.
    for (const auto& at : session.args.Values("--at")) points.push_back(NumberList(at, 2, "--at"));
    TerrainConversion options;
    options.Crop = CropOption(session.args);
    options.OutPath = session.args.Value("--out").value_or("");
    // Any one of these three options makes the command convert the terrain instead of reading it
    // as it is.
    const bool convert = session.args.Has("--resample") || options.Crop || !options.OutPath.empty();

    SceneState& scene = session.scene;
    // A path from the working folder, else (as scenes name them) from the program folder.
    std::string source = session.args.Positional()[0];
    std::error_code ec;
    // Existence errors go into ec rather than throwing, so a path that cannot be checked is
    // treated as missing.
    if (!std::filesystem::exists(source, ec))
        source = ResolveInProgramFolder(scene.ProgramFolder, source);
    if (!std::filesystem::exists(source, ec)) {
        session.err << "No terrain file at " << source << "\n";
        return kExitFailure;
    }
    // The scene would take a relative name from the program folder again.
    source = std::filesystem::absolute(source, ec).string();
    const bool terragen = IsTerragenFileName(source);
    TerragenElevationReader terragenReader;
    GdalElevationReader gdalReader;
    // The cast gives both branches of the conditional the common type ElevationReader&.
    ElevationReader& reader = terragen ? static_cast<ElevationReader&>(terragenReader) : gdalReader;
    const RasterSizeResult size = reader.Size(source);
    if (!size.Done()) {
        session.err << "Cannot read " << source << ": " << size.Error->description << "\n";
        return kExitFailure;
    }
    session.out << "source " << size.Width << " " << size.Height << "\n";
    // Elevation data is only reported until a conversion is asked for.
    if (!terragen && !convert) return kExitSuccess;

    TerrainImportResult result;
    if (convert) {
        ConvertedTerrain converted;
        result = ImportConvertedTerrain(scene, session.ui, source, options, reader,
                                        terragen ? "Cannot Import Terragen Terrain"
                                                 : "Cannot Import Elevation Data",
                                        &converted);
        if (result.Loaded()) {
            session.out << "wrote " << converted.Path << "\n";
            session.out << "unit " << ResultNumber(converted.MetresPerUnit) << " metres\n";
        }
    } else {
        scene.TerrainFile = source;
        result = ImportTerrain(scene, session.ui);
        // A refused import gets a hint toward --resample; the command still fails below because
        // nothing was loaded.
        if (result.Refused) session.err << "--resample brings it onto 257 x 257 points.\n";
    }
    if (!result.Loaded()) return kExitFailure;
    session.out << "points " << scene.TerrainPointsX << " " << scene.TerrainPointsY << "\n";
    session.out << "altitude " << ResultNumber(scene.MinAltitude) << " "
                << ResultNumber(scene.MaxAltitude) << "\n";
    for (const auto& p : points) {
        // Coordinates are narrowed to float before the lookups, and the printed x and y are those
        // float values.
        const auto x = static_cast<float>(p[0]);
        const auto y = static_cast<float>(p[1]);
        session.out << "at " << ResultNumber(x) << " " << ResultNumber(y) << " elevation "
                    << ResultNumber(CalcElevation(scene, x, y, true)) << " slope "
                    << ResultNumber(CalcSlope(scene, x, y, true)) << "\n";
    }
    return kExitSuccess;
}

} // namespace arbolith::cli
