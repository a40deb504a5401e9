/*
 * Tests GdalElevationReader through ImportConvertedTerrain. Fixture rasters, and rasters written
 * here with GDAL, are converted into a 257 x 257 terrain. The checks cover the scale from metres
 * to grid units, no-data filling, crops, orientation, refusals and the coarse preview. Each case
 * builds a fresh Home whose temporary folder is the scene's program folder, so converted terrain
 * files land there and vanish with it. A refused input must leave the previous terrain and file
 * name untouched and report exactly one message that starts with kFailure.
 */
#include "terrain/elevation_gdal.h"
#include "terrain/terrain_import.h"

#include "import_outcome.h"
#include "peak_memory.h"
#include "scripted_ui.h"
#include "test_files.h"

#include <gdal.h>
#include <gdal_utils.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sys/stat.h>

namespace arbolith {
namespace {

using testing::Outcome;
using testing::Reason;
using testing::ScriptedUi;
using testing::TempFolder;

const std::string kRasters = std::string(ARBOLITH_FIXTURES_DIR) + "/elevation-gdal/";
const char* const kFailure = "Cannot Import Elevation Data";

// The fixtures hold 5 x 5 points of the plane 100 + 3 col + 6 row metres.
double Plane(double col, double row) { return 100 + 3 * col + 6 * row; }

struct Home {
    TempFolder folder;
    SceneState scene;
    ScriptedUi ui;
    GdalElevationReader reader;
    ConvertedTerrain converted;
    Home() { scene.ProgramFolder = folder.path().string(); }
    // Convert takes a fixture name under kRasters, while ConvertPath takes any path, for the
    // rasters the tests write themselves; both fill converted with the conversion's details.
    TerrainImportResult Convert(const std::string& file, std::optional<CropRect> crop = {}) {
        return ConvertPath(kRasters + file, crop);
    }
    TerrainImportResult ConvertPath(const std::string& path, std::optional<CropRect> crop = {}) {
        TerrainConversion options;
        options.Crop = crop;
        return ImportConvertedTerrain(scene, ui, path, options, reader, kFailure, &converted);
    }
};

TEST(GdalElevation, MetresBecomeGridUnits) {
    // Metres per source pixel along x and y: 30 m cells; 1/1200 degree at 45 N measured on
    // WGS 84 (published lengths of a degree there: 78847 m along the parallel, 111132 m along
    // the meridian); a plain 16-bit PNG has no georeferencing, so its pixels count as metres.
    struct Case {
        const char* file;
        double pixelX, pixelY;
    } cases[] = {{"plane_utm.tif", 30, 30},
                 {"plane.asc", 30, 30},
                 {"plane_geo.tif", 78847.0 / 1200, 111132.0 / 1200},
                 {"plane16.png", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Home home;
        ASSERT_EQ(Outcome(home.Convert(c.file)), "loaded") << home.ui.Messages()[0];
        EXPECT_TRUE(home.ui.Messages().empty());
        EXPECT_EQ(home.scene.TerrainFile,
                  "Terrains/" + std::filesystem::path(c.file).stem().string() + "_257.ter");
        // 5 points become 257: a grid step is 4/256 of a pixel, the mean of both directions.
        const double unit = std::sqrt(c.pixelX * c.pixelY) * 4 / 256;
        // For the 30 m cases unit = 30 * 4 / 256 = 0.46875 m; for the geographic raster it is the
        // geometric mean of about 65.7 m and 92.6 m, about 78 m, times 4 / 256.
        EXPECT_NEAR(home.converted.MetresPerUnit, unit, unit * 1e-4);
        const SceneState& s = home.scene;
        // The tolerance is one 65536th of TerrainHeightScale plus a relative 2e-4.
        const double step = s.TerrainHeightScale / 65536.0;
        for (const int g : {0, 64, 128, 200, 256}) {
            // Points on the anti-diagonal: grid point (g, 256 - g) lies at source column g * 4 /
            // 256 and row (256 - g) * 4 / 256, so g = 64 is column 1, row 3, and should hold 100 +
            // 3 + 18 = 121 m.
            const double metres = Plane(g * 4 / 256.0, (256 - g) * 4 / 256.0);
            EXPECT_NEAR(s.Terrain.at(g, 256 - g), metres / unit, step + metres / unit * 2e-4) << g;
        }
    }
}

TEST(GdalElevation, NoDataPointsAreFilledFromTheirNeighbours) {
    Home plain;
    ASSERT_EQ(Outcome(plain.Convert("plane_utm.tif")), "loaded");
    Home holes;
    ASSERT_EQ(Outcome(holes.Convert("holes_utm.tif")), "loaded");
    EXPECT_TRUE(holes.ui.Messages().empty());
    // Holes take heights between their known neighbours, so the ground around them stays
    // within a pixel's rise of the plane; where the resampling reaches no hole, nothing changes.
    const double unit = plain.converted.MetresPerUnit;
    // Every fourth point gives 65 x 65 samples. The plane rises at most 6 m per pixel, down the
    // rows, which gives the 6 / unit bound. From x = 192, source column 192 * 4 / 256 = 3, the raw
    // heights must be equal, not merely close.
    for (int y = 0; y <= 256; y += 4) {
        for (int x = 0; x <= 256; x += 4) {
            const float a = holes.scene.Terrain.at(x, y);
            const float b = plain.scene.Terrain.at(x, y);
            if (x >= 192) {
                ASSERT_EQ(holes.scene.RawHeights.at(x, y), plain.scene.RawHeights.at(x, y));
            } else {
                ASSERT_NEAR(a, b, 6 / unit) << x << "," << y;
            }
        }
    }
}

TEST(GdalElevation, CropReadsOnlyTheWindow) {
    Home home;
    // The crop is column 1, row 2, 3 x 3 points, as the expected file name and corner heights
    // show.
    ASSERT_EQ(Outcome(home.Convert("plane_utm.tif", CropRect{1, 2, 3, 3})), "loaded");
    EXPECT_EQ(home.scene.TerrainFile, "Terrains/plane_utm_1_2_3x3_257.ter");
    // SourceWidth reports the whole raster, not the crop.
    EXPECT_EQ(home.converted.SourceWidth, 5);
    // 3 points span 2 pixels, so one grid step is 30 * 2 / 256 m, and the far corner (256, 256) is
    // column 1 + 2, row 2 + 2.
    const double unit = 30.0 * 2 / 256;
    EXPECT_NEAR(home.scene.Terrain.at(0, 0), Plane(1, 2) / unit, 0.05);
    EXPECT_NEAR(home.scene.Terrain.at(256, 256), Plane(3, 4) / unit, 0.05);
}

TEST(GdalElevation, BadRastersKeepThePreviousTerrain) {
    struct Case {
        const char* file;
        std::optional<CropRect> crop;
        const char* reason; // the start of the reason in the message
    } cases[] = {
        {"not_a_raster.tif", {}, "not_a_raster.tif"},
        {"missing.tif", {}, "missing.tif"},
        {"nodata_only.tif", {}, "The raster holds no elevation data"},
        {"plane_utm.tif", CropRect{4, 0, 2, 2}, "The crop 4,0,2,2 does not lie inside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Home home;
        // An old file name and one marked height let the test see that a refused conversion
        // changes neither.
        home.scene.TerrainFile = "old.ter";
        home.scene.Terrain.at(4, 4) = 42;
        EXPECT_EQ(Outcome(home.Convert(c.file, c.crop)), "failed");
        ASSERT_EQ(home.ui.Messages().size(), 1u);
        const std::string message = home.ui.Messages()[0];
        // rfind at position 0 tests a prefix: the message must open with kFailure, a \r and a
        // parenthesis before the reason.
        EXPECT_EQ(message.rfind(std::string(kFailure) + "\r(", 0), 0u) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(home.scene.TerrainFile, "old.ter");
        EXPECT_EQ(home.scene.Terrain.at(4, 4), 42);
        // The crop case starts at column 4 and is 2 wide, which runs past the last of 5 columns.
        // In every case, no Terrains folder may exist, so nothing was written before the refusal.
        EXPECT_FALSE(std::filesystem::exists(home.folder.File("Terrains")));
    }
}

// A GeoTIFF of 100000 x 100000 points that is one megabyte on disk: no block is written.
std::string SparseGeoTiff(const TempFolder& folder) {
    const std::string path = folder.File("sparse.tif");
    // SPARSE_OK lets the GTiff driver leave unwritten tiles out of the file, so creating and
    // closing without writing data keeps it small.
    const char* options[] = {"SPARSE_OK=TRUE", "TILED=YES", nullptr};
    GDALAllRegister();
    GDALDatasetH dataset = GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), 100000, 100000, 1,
                                      GDT_Int16, const_cast<char**>(options));
    if (dataset) GDALClose(dataset);
    return path;
}

TEST(GdalElevation, RastersAndCropsAboveThePointLimitAreRefusedBeforeReading) {
    TempFolder source;
    const std::string sparse = SparseGeoTiff(source);
    ASSERT_TRUE(std::filesystem::exists(sparse));
    struct Case {
        std::optional<CropRect> crop;
        const char* reason; // empty: it loads
    } cases[] = {
        {{}, "The raster has 100000 x 100000 = 10000000000 points; at most 100000000 are read"},
        {CropRect{0, 0, 30000, 30000},
         "The crop has 30000 x 30000 = 900000000 points; at most 100000000 are read at once. "
         "Choose a smaller crop"},
        {CropRect{50000, 50000, 300, 300}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Home home;
        TerrainConversion options;
        options.Crop = c.crop;
        // The peak can only grow, so this difference bounds what one conversion added; 200 MB is
        // far below the 20 GB that 10000000000 16-bit values would need.
        const long before = testing::PeakMegabytes();
        const TerrainImportResult result =
            ImportConvertedTerrain(home.scene, home.ui, sparse, options, home.reader, kFailure);
        EXPECT_LT(testing::PeakMegabytes() - before, 200) << "allocated before refusing";
        // The 300 x 300 = 90000-point crop must load from the same huge raster, showing that the
        // limit applies to the points read, not to the raster's size.
        if (*c.reason == '\0') {
            EXPECT_EQ(Outcome(result), "loaded");
            continue;
        }
        EXPECT_EQ(Outcome(result), "failed");
        ASSERT_EQ(home.ui.Messages().size(), 1u);
        EXPECT_NE(home.ui.Messages()[0].find(c.reason), std::string::npos) << home.ui.Messages()[0];
    }
}

// A 5 x 5 GeoTIFF of Plane() laid out in the file as the geotransform says: the pixel width and
// height signs decide whether columns run east or west and rows south or north.
std::string OrientedPlane(const TempFolder& folder, const std::string& name,
                          const double (&gt)[6]) {
    GDALAllRegister();
    const std::string path = folder.File(name);
    GDALDatasetH dataset =
        GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), 5, 5, 1, GDT_Float32, nullptr);
    if (!dataset) return path;
    GDALSetGeoTransform(dataset, const_cast<double*>(gt));
    float values[25];
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 5; ++col) {
            // A negative pixel width gt[1] means columns run west, so the column counts 4 - col
            // from the west edge. A positive pixel height gt[5] means rows run north, so the row
            // counts 4 - row from the north edge. Every file thus holds the same ground,
            // Plane(east, south), laid out differently.
            const int east = gt[1] < 0 ? 4 - col : col;
            const int south = gt[5] > 0 ? 4 - row : row;
            values[row * 5 + col] = static_cast<float>(Plane(east, south));
        }
    }
    if (GDALRasterIO(GDALGetRasterBand(dataset, 1), GF_Write, 0, 0, 5, 5, values, 5, 5, GDT_Float32,
                     0, 0) != CE_None) {
        values[0] = 0;
    }
    GDALClose(dataset);
    return path;
}

TEST(GdalElevation, RastersComeNorthUpWhicheverWayTheirRowsRun) {
    TempFolder source;
    struct Case {
        const char* name;
        double gt[6];
    } cases[] = {
        {"north_up.tif", {0, 30, 0, 150, 0, -30}},
        {"south_up.tif", {0, 30, 0, 0, 0, 30}},
        {"east_to_west.tif", {150, -30, 0, 150, 0, -30}},
        {"south_up_east_to_west.tif", {150, -30, 0, 0, 0, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = OrientedPlane(source, c.name, c.gt);
        Home home;
        ASSERT_EQ(Outcome(home.ConvertPath(path)), "loaded") << home.ui.Messages()[0];
        const double unit = 30.0 * 4 / 256;
        const double step = home.scene.TerrainHeightScale / 65536.0;
        // Whatever the file layout, grid point (g, h) must hold the height g * 4 / 256 columns
        // east and h * 4 / 256 rows south of the north-west corner.
        for (const int g : {0, 64, 128, 200, 256}) {
            for (const int h : {0, 100, 256}) {
                const double metres = Plane(g * 4 / 256.0, h * 4 / 256.0);
                EXPECT_NEAR(home.scene.Terrain.at(g, h), metres / unit, step + metres / unit * 2e-4)
                    << g << "," << h;
            }
        }
        // A crop counts from the north-west corner, as the preview shows the raster.
        Home cropped;
        ASSERT_EQ(Outcome(cropped.ConvertPath(path, CropRect{1, 2, 3, 2})), "loaded");
        // The 3 x 2-point crop spans 2 pixels east and 1 south, 60 m by 30 m; the unit is their
        // geometric mean over 256 steps, sqrt(1800) / 256, about 0.166 m.
        const double cropUnit = std::sqrt(30.0 * 2 * 30.0 * 1) / 256;
        EXPECT_NEAR(cropped.scene.Terrain.at(0, 0), Plane(1, 2) / cropUnit, 0.05);
        // Far corner: column 1 + 2, row 2 + 1.
        EXPECT_NEAR(cropped.scene.Terrain.at(256, 256), Plane(3, 3) / cropUnit, 0.05);
        // A limit of 256 keeps the 5 x 5 raster at full size, so preview cells are source pixels,
        // and they too must come north up.
        const RasterReadResult read = home.reader.ReadPreview(path, 256);
        ASSERT_TRUE(read.Done()) << Reason(read);
        const ElevationRaster& preview = read.Raster;
        EXPECT_EQ(preview.at(0, 0), Plane(0, 0));
        EXPECT_EQ(preview.at(4, 1), Plane(4, 1));
    }
}

TEST(GdalElevation, TerragenFileThroughGdalConvertsBackExactly) {
    // GDAL gives a Terragen file a positive pixel height (rows from south to north); a GeoTIFF
    // translated from it keeps that, and must come back as the Terragen file itself.
    const std::string ter = std::string(ARBOLITH_FIXTURES_DIR) + "/terrain-ter/gdal362_257x257.ter";
    Home direct;
    direct.scene.TerrainFile = ter;
    ASSERT_TRUE(ImportTerrain(direct.scene, direct.ui).Loaded());

    TempFolder source;
    const std::string tif = source.File("from_terragen.tif");
    GDALAllRegister();
    GDALDatasetH terragen = GDALOpen(ter.c_str(), GA_ReadOnly);
    ASSERT_TRUE(terragen);
    double gt[6] = {};
    ASSERT_EQ(GDALGetGeoTransform(terragen, gt), CE_None);
    // Were these rows north to south, the translated GeoTIFF would be an ordinary north-up raster
    // and this test would no longer cover the flipped layout.
    EXPECT_GT(gt[5], 0) << "GDAL no longer gives Terragen rows south to north";
    GDALDatasetH written = GDALTranslate(tif.c_str(), terragen, nullptr, nullptr);
    ASSERT_TRUE(written);
    GDALClose(written);
    GDALClose(terragen);

    Home viaGdal;
    ASSERT_EQ(Outcome(viaGdal.ConvertPath(tif)), "loaded") << viaGdal.ui.Messages()[0];
    // The conversion picks its own height unit, so the two grids are compared as shapes: each
    // point's place between the lowest and the highest point.
    const SceneState& a = direct.scene;
    const SceneState& b = viaGdal.scene;
    ASSERT_GT(a.MaxAltitude - a.MinAltitude, 0);
    ASSERT_GT(b.MaxAltitude - b.MinAltitude, 0);
    double worst = 0;
    for (int y = 0; y <= 256; ++y) {
        for (int x = 0; x <= 256; ++x) {
            // Each point is taken as a fraction of its scene's altitude range, 0 at the lowest and
            // 1 at the highest, so the worst gap must stay under a thousandth of the range.
            const double p = (a.Terrain.at(x, y) - a.MinAltitude) / (a.MaxAltitude - a.MinAltitude);
            const double q = (b.Terrain.at(x, y) - b.MinAltitude) / (b.MaxAltitude - b.MinAltitude);
            worst = std::max(worst, std::abs(p - q));
        }
    }
    EXPECT_LT(worst, 1e-3);
}

TEST(GdalElevation, RotatedRastersAreRefused) {
    TempFolder source;
    // gt[2] and gt[4] are the geotransform's rotation terms; here both are nonzero.
    const double gt[6] = {0, 30, 4, 150, 4, -30};
    const std::string path = OrientedPlane(source, "rotated.tif", gt);
    Home home;
    home.scene.TerrainFile = "old.ter";
    EXPECT_EQ(Outcome(home.ConvertPath(path)), "failed");
    ASSERT_EQ(home.ui.Messages().size(), 1u);
    EXPECT_NE(home.ui.Messages()[0].find("The raster is rotated (its geotransform has rotation "
                                         "terms)"),
              std::string::npos)
        << home.ui.Messages()[0];
    EXPECT_EQ(home.scene.TerrainFile, "old.ter");
}

TEST(GdalElevation, DevicesAndPipesAreNotOpened) {
    TempFolder folder;
    const std::string pipe = folder.File("pipe.tif");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    GdalElevationReader reader;
    // /dev/zero never ends, and under POSIX opening a FIFO for reading blocks until a writer opens
    // it. Size must refuse both, naming the path, the module and the reason.
    for (const std::string& path : {std::string("/dev/zero"), pipe}) {
        const RasterSizeResult size = reader.Size(path);
        EXPECT_EQ(size.Status, RunStatus::Failed) << path;
        ASSERT_TRUE(size.Error.has_value());
        EXPECT_EQ(size.Error->description, "Not a regular file: " + path);
        EXPECT_EQ(size.Error->module, "ReadElevation");
        EXPECT_EQ(size.Error->file, path);
    }
}

TEST(GdalElevation, PreviewIsCoarseAndMarksNoData) {
    GdalElevationReader reader;
    const RasterReadResult holes = reader.ReadPreview(kRasters + "holes_utm.tif", 256);
    ASSERT_TRUE(holes.Done()) << Reason(holes);
    ASSERT_EQ(holes.Raster.Width, 5);
    // The hole at pixel (2, 2) comes back as NaN, not filled as in a conversion, while pixel (4,
    // 4) keeps its source height exactly.
    EXPECT_TRUE(std::isnan(holes.Raster.at(2, 2)));
    EXPECT_EQ(holes.Raster.at(4, 4), Plane(4, 4));
    // A limit of 2 shrinks the 5 x 5 raster to 2 x 2 cells.
    const RasterReadResult plane = reader.ReadPreview(kRasters + "plane_utm.tif", 2);
    ASSERT_TRUE(plane.Done()) << Reason(plane);
    EXPECT_EQ(plane.Raster.Width, 2);
    EXPECT_EQ(plane.Raster.Height, 2);
}

} // namespace
} // namespace arbolith
