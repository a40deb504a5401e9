// Converting elevation data into a 257 x 257 terrain: a 4097 x 4097 GeoTIFF read through GDAL,
// holes filled, area-averaged down and written as a Terragen file.
#include "terrain/elevation_gdal.h"
#include "terrain/terrain_convert.h"

#include <benchmark/benchmark.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace arbolith {
namespace {

constexpr int kSide = 4097;

// An uncompressed Int16 GeoTIFF of rolling hills (UTM, 30 m pixels), written once.
std::string GeoTiffForBench(bool holes) {
    const auto path = std::filesystem::temp_directory_path() /
                      (holes ? "arbolith-bench-dem-holes.tif" : "arbolith-bench-dem.tif");
    if (std::filesystem::exists(path)) return path.string();
    GDALAllRegister();
    GDALDriverH driver = GDALGetDriverByName("GTiff");
    GDALDatasetH ds = GDALCreate(driver, path.c_str(), kSide, kSide, 1, GDT_Int16, nullptr);
    double gt[6] = {500000, 30, 0, 5000000, 0, -30};
    GDALSetGeoTransform(ds, gt);
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(srs, 32633);
    GDALSetSpatialRef(ds, srs);
    OSRDestroySpatialReference(srs);
    GDALRasterBandH band = GDALGetRasterBand(ds, 1);
    if (holes) GDALSetRasterNoDataValue(band, -9999);
    std::vector<std::int16_t> row(kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            row[x] =
                static_cast<std::int16_t>(1500 + 800 * std::sin(x * 0.003) * std::cos(y * 0.004));
            // A few lakes of missing data, as real models have.
            if (holes && std::hypot(x % 1000 - 500, y % 1000 - 500) < 60) row[x] = -9999;
        }
        if (GDALRasterIO(band, GF_Write, 0, y, kSide, 1, row.data(), kSide, 1, GDT_Int16, 0, 0) !=
            CE_None)
            break; // the benchmark then reports the unreadable file
    }
    GDALClose(ds);
    return path.string();
}

void Convert(benchmark::State& state, bool holes) {
    const std::string source = GeoTiffForBench(holes);
    const auto out = std::filesystem::temp_directory_path() / "arbolith-bench-dem_257.ter";
    GdalElevationReader reader;
    TerrainConversion options;
    options.OutPath = out.string();
    for (auto _ : state) {
        const ConvertedTerrain converted = ConvertTerrainFile(source, options, reader, "");
        if (!converted.Done()) {
            state.SkipWithError(converted.Error->description.c_str());
            break;
        }
        benchmark::DoNotOptimize(converted.MaxHeight);
    }
}

void BM_ConvertGeoTiff4097(benchmark::State& state) { Convert(state, false); }
void BM_ConvertGeoTiff4097WithHoles(benchmark::State& state) { Convert(state, true); }

BENCHMARK(BM_ConvertGeoTiff4097)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConvertGeoTiff4097WithHoles)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace arbolith

BENCHMARK_MAIN();
