/*
 * Checks how Terragen terrain rasters are read and how terrains whose grid is not 257 x 257 are
 * imported. ImportTerrain asks whether to resample: a yes writes a converted 257 x 257 file under
 * Terrains in the program folder and loads it, while a no or a failure leaves the scene and the
 * folder as they were. GroundFile writes one smooth ground at any grid size, so a resampled file
 * can be compared with a 257 one. Home bundles a temporary program folder, a scene and a
 * ScriptedUi whose queued answers reply to the question, and FakeReader feeds prepared rasters and
 * failures.
 */
#include "terrain/terragen_format.h"
#include "terrain/terragen_writer.h"
#include "terrain/terrain_import.h"

#include "import_outcome.h"
#include "scripted_ui.h"
#include "ter_writer.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <span>

namespace arbolith {
namespace {

using testing::Outcome;
using testing::ReadFileBytes;
using testing::Reason;
using testing::ScriptedUi;
using testing::TempFolder;
using testing::TerWriter;
using testing::WriteFileBytes;

const std::string kFixtures = std::string(ARBOLITH_FIXTURES_DIR) + "/terrain-ter/";

// A ground in units of a 257-point grid step, at grid coordinates gx, gy (0..256).
double Ground(double gx, double gy) { return 20 + 10 * std::sin(gx / 15) * std::cos(gy / 20); }

// A terrain file of w x h points spanning the same 256 x 256 ground, heights in its own steps.
std::string GroundFile(int w, int h) {
    // Grid units per source step: 513 points give 256 / 512 = 0.5, and 257 points give 1.
    const double sx = 256.0 / (w - 1);
    const double sy = 256.0 / (h - 1);
    // Dividing by this unit expresses heights in source steps, so a 513 x 513 file stores twice
    // the heights of a 257 x 257 one.
    const double unit = std::sqrt(sx * sy); // one source step, in 257-grid units
    TerWriter writer;
    // SIZE is written as the shorter side less one, for example 199 for a 300 x 200 file.
    writer.Word("SIZE", std::min(w, h) - 1).Word("XPTS", w).Word("YPTS", h);
    const TerragenScaling scaling{200, 0};
    writer.Altw(scaling.HeightScale, scaling.BaseHeight, w, h, [&](int x, int y) {
        // TerragenWord turns each float height into the 16-bit word that the file stores, using
        // the same scaling that is written into the ALTW header.
        return TerragenWord(static_cast<float>(Ground(x * sx, y * sy) / unit), scaling);
    });
    return writer.Eof().Bytes();
}

struct Home {
    TempFolder folder;
    SceneState scene;
    ScriptedUi ui;
    // Converted files are written under the program folder, so pointing it at the temporary folder
    // keeps them inside the test's folder.
    Home() { scene.ProgramFolder = folder.path().string(); }
    TerrainImportResult Import(const std::string& path, Answer answer) {
        scene.TerrainFile = path;
        // The answer is queued before the import so the scripted UI can reply to the resample
        // question; a 257 x 257 file asks nothing and leaves it unused.
        ui.answers.push_back(answer);
        return ImportTerrain(scene, ui);
    }
    std::vector<std::string> Questions() const {
        std::vector<std::string> asked;
        // Only calls of kind "ask" are kept, which are the questions put to the user.
        for (const auto& c : ui.calls)
            if (c.kind == "ask") asked.push_back(c.text);
        return asked;
    }
};

TEST(TerragenRaster, BytesInMemoryReadAsTheFileDoes) {
    for (const char* name : {"gdal362_257x129_nonsquare.ter", "castle-game_sunset.ter"}) {
        SCOPED_TRACE(name);
        const RasterReadResult file = ReadTerragenRaster(kFixtures + name);
        ASSERT_TRUE(file.Done()) << Reason(file);
        const std::string bytes = testing::ReadFileBytes(kFixtures + name);
        // The same bytes decoded from memory must give the same size, metres per unit and heights
        // as reading the file.
        const RasterReadResult decoded = DecodeTerragenRaster(std::as_bytes(std::span(bytes)));
        ASSERT_TRUE(decoded.Done()) << Reason(decoded);
        const ElevationRaster& fromFile = file.Raster;
        const ElevationRaster& fromBytes = decoded.Raster;
        EXPECT_EQ(fromBytes.Width, fromFile.Width);
        EXPECT_EQ(fromBytes.Height, fromFile.Height);
        EXPECT_EQ(fromBytes.MetresPerUnit, fromFile.MetresPerUnit);
        EXPECT_EQ(fromBytes.Heights, fromFile.Heights);
        // Cut inside the heights, the bytes are refused as the file is, before allocating.
        const std::string cut = bytes.substr(0, bytes.size() / 2);
        // Half of the bytes ends inside the height block, so the decoding must fail.
        const RasterReadResult cutRead = DecodeTerragenRaster(std::as_bytes(std::span(cut)));
        EXPECT_EQ(cutRead.Status, RunStatus::Failed);
        EXPECT_EQ(Reason(cutRead), "Input past end of file");
    }
}

TEST(ResampleTerrain, A513TerrainMatchesThe257OneOfTheSameGround) {
    Home home;
    const std::string big = home.folder.File("valley.ter");
    WriteFileBytes(big, GroundFile(513, 513));
    ASSERT_EQ(Outcome(home.Import(big, Answer::Yes)), "loaded");
    EXPECT_EQ(
        home.Questions(),
        std::vector<std::string>{"This terrain has 513 x 513 points. Resample it to 257 x 257?"});
    // No message means the resample ran without complaint, and the one question was the only
    // interaction.
    EXPECT_TRUE(home.ui.Messages().empty());
    // The scene names the converted file, relative to the program folder.
    EXPECT_EQ(home.scene.TerrainFile, "Terrains/valley_257.ter");
    ASSERT_TRUE(std::filesystem::exists(home.folder.File("Terrains/valley_257.ter")));

    Home reference;
    const std::string small = reference.folder.File("small.ter");
    WriteFileBytes(small, GroundFile(257, 257));
    // The 257 x 257 reference needs no resampling, so its grid holds the ground's own heights to
    // compare against.
    ASSERT_EQ(Outcome(reference.Import(small, Answer::No)), "loaded");
    // worst ends as the largest height difference over all 257 x 257 points.
    double worst = 0;
    for (int y = 0; y <= 256; ++y)
        for (int x = 0; x <= 256; ++x)
            worst = std::max(worst, std::fabs(double{home.scene.Terrain.at(x, y)} -
                                              reference.scene.Terrain.at(x, y)));
    // Averaging over +-1 source step bends this ground by less than 0.02 units; the 513 heights
    // are twice the 257 ones, so a missing height conversion would be off by about 20.
    EXPECT_LT(worst, 0.02);
    EXPECT_NEAR(home.scene.MaxAltitude, reference.scene.MaxAltitude, 0.02);
}

TEST(ResampleTerrain, ANonSquare257x129GrowsAlongY) {
    Home home;
    const std::string path = home.folder.File("strip.ter");
    // Heights in source steps: x steps stay, y steps halve, so heights scale by 1/sqrt(1 x 0.5).
    const auto source = [](int x, int y) { return 30 + 0.1 * x + 5 * std::sin(y / 10.0); };
    TerragenScaling scaling{64, 30};
    WriteFileBytes(path, TerWriter()
                             .Word("SIZE", 128)
                             .Word("XPTS", 257)
                             .Word("YPTS", 129)
                             .Altw(64, 30, 257, 129,
                                   [&](int x, int y) {
                                       return TerragenWord(static_cast<float>(source(x, y)),
                                                           scaling);
                                   })
                             .Bytes());
    ASSERT_EQ(Outcome(home.Import(path, Answer::Yes)), "loaded");
    // The source's y step is 2 grid units and its x step is 1, so 1 / sqrt(1 x 0.5) = sqrt(2),
    // about 1.414, converts its heights to grid units.
    const double factor = std::sqrt(2.0);
    for (const int x : {0, 77, 256}) {
        for (const int y : {0, 1, 100, 101, 255, 256}) {
            // Even rows land on source row y / 2, and odd rows lie halfway between two rows; for
            // example, row 101 averages source rows 50 and 51.
            const double expected =
                y % 2 == 0 ? source(x, y / 2) : (source(x, y / 2) + source(x, y / 2 + 1)) / 2;
            EXPECT_NEAR(home.scene.Terrain.at(x, y), expected * factor, 0.005) << x << "," << y;
        }
    }
}

TEST(ResampleTerrain, NoKeepsTheRefusalAndTheFolderUntouched) {
    Home home;
    home.scene.Terrain.at(4, 4) = 42;
    const std::string path = home.folder.File("big.ter");
    WriteFileBytes(path, GroundFile(513, 513));
    EXPECT_EQ(Outcome(home.Import(path, Answer::No)), "refused");
    EXPECT_EQ(home.ui.Messages(),
              std::vector<std::string>{
                  "Sorry, Arbolith currently only works with terrain files of size 257x257"});
    EXPECT_EQ(home.scene.Terrain.at(4, 4), 42);
    EXPECT_FALSE(std::filesystem::exists(home.folder.File("Terrains")));
}

TEST(ResampleTerrain, TheConvertedFileReimportsBitExactly) {
    Home home;
    const std::string path = home.folder.File("v.ter");
    WriteFileBytes(path, GroundFile(300, 200));
    ASSERT_EQ(Outcome(home.Import(path, Answer::Yes)), "loaded");
    const std::string written = ReadFileBytes(home.folder.File("Terrains/v_257.ter"));
    // The elevation words of the file are what the scene holds, and every height the scene
    // computed from them gives the same word back.
    const std::size_t altw = written.find("ALTW");
    ASSERT_NE(altw, std::string::npos);
    // After the 4-byte ALTW tag come the two 2-byte scaling words, 8 bytes in all, then 257 x 257
    // two-byte heights, which is 132098 bytes.
    ASSERT_EQ(written.size(), altw + 8 + 2 * 257 * 257 + 2 + 4); // padding and "EOF "
    const TerragenScaling scaling{home.scene.TerrainHeightScale, home.scene.TerrainBaseHeight};
    for (int y = 0; y <= 256; ++y) {
        for (int x = 0; x <= 256; ++x) {
            // Heights are stored row by row, so point (x, y) is word y * 257 + x after the header.
            const std::size_t at = altw + 8 + 2 * (static_cast<std::size_t>(y) * 257 + x);
            // The two bytes are joined low byte first and read as a signed 16-bit word.
            const auto word =
                static_cast<std::int16_t>(static_cast<unsigned char>(written[at]) |
                                          static_cast<unsigned char>(written[at + 1]) << 8);
            ASSERT_EQ(home.scene.RawHeights.at(x, y), word);
            ASSERT_EQ(TerragenWord(home.scene.Terrain.at(x, y), scaling), word);
        }
    }
    // Reloading the scene's terrain asks nothing and gives the same grid.
    Home reload;
    // A fresh Home has no queued answer, so a 257 x 257 file must load without asking anything.
    reload.scene.TerrainFile = home.folder.File("Terrains/v_257.ter");
    ASSERT_TRUE(ImportTerrain(reload.scene, reload.ui).Loaded());
    EXPECT_TRUE(reload.Questions().empty());
    EXPECT_EQ(reload.scene.RawHeights.Values, home.scene.RawHeights.Values);
    EXPECT_EQ(reload.scene.MaxAltitude, home.scene.MaxAltitude);
}

TEST(ResampleTerrain, CropTakesTheWindowInSourcePoints) {
    Home home;
    const std::string path = home.folder.File("big.ter");
    WriteFileBytes(path, GroundFile(513, 513));
    TerragenElevationReader reader;
    TerrainConversion options;
    options.Crop = CropRect{256, 128, 257, 257}; // no resampling needed: the points stay
    ConvertedTerrain converted;
    ASSERT_EQ(Outcome(ImportConvertedTerrain(home.scene, home.ui, path, options, reader, "Cannot",
                                             &converted)),
              "loaded");
    // The converted file's name carries the crop's origin and size as well as the output grid.
    EXPECT_EQ(home.scene.TerrainFile, "Terrains/big_256_128_257x257_257.ter");
    EXPECT_EQ(converted.SourceWidth, 513);
    EXPECT_DOUBLE_EQ(converted.MetresPerUnit, 30);
    for (const int p : {0, 100, 256}) {
        // Source point 256 + p sits at grid coordinate (256 + p) / 2, and a 513 file stores
        // doubled heights that are kept here without resampling, so the scene holds Ground times
        // 2.
        const double expected = Ground((256 + p) / 2.0, (128 + p) / 2.0) * 2;
        EXPECT_NEAR(home.scene.Terrain.at(p, p), expected, 0.01) << p;
    }

    // This window runs from x = 400 to 600, past the 513 source points, so the import fails and
    // the message names both.
    options.Crop = CropRect{400, 0, 200, 200};
    EXPECT_EQ(Outcome(ImportConvertedTerrain(home.scene, home.ui, path, options, reader,
                                             "Cannot Import Terragen Terrain")),
              "failed");
    EXPECT_EQ(home.ui.Messages().back(),
              "Cannot Import Terragen Terrain\r(The crop 400,0,200,200 does not lie inside the "
              "513 x 513 points of the source)");
}

// A reader that hands out a prepared raster or a prepared failure.
class FakeReader : public ElevationReader {
  public:
    ElevationRaster raster;
    std::string failure;
    // Size fails with the prepared message whenever failure is set and otherwise reports the
    // raster's size; Read ignores the path and the crop and returns the raster.
    RasterSizeResult Size(const std::string& path) override {
        if (!failure.empty()) {
            return RunOutcome::Failure<RasterSizeResult>(
                ErrorReport{failure, kErrorBadFormat, "Fake", path});
        }
        RasterSizeResult size;
        size.Width = raster.Width;
        size.Height = raster.Height;
        return size;
    }
    RasterReadResult Read(const std::string&, const std::optional<CropRect>&) override {
        RasterReadResult read;
        read.Raster = raster;
        return read;
    }
};

TEST(ResampleTerrain, FailedConversionsKeepThePreviousTerrain) {
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        ElevationRaster raster;
        std::string failure;
        std::string message;
    } cases[] = {
        {"unreadable", {}, "not a raster", "not a raster"},
        {"a single point", {1, 1, {5.0f}}, "", "The raster has only 1 x 1 points"},
        {"no data at all", {2, 2, {nan, nan, nan, nan}}, "", "The raster holds no elevation data"},
        {"too high for 16 bits",
         {2, 2, {0, 0, 0, 3e6f}, 1, 1},
         "",
         "The heights do not fit a terrain file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Home home;
        // The previous terrain, its file name and HeightfieldExported are set so that each failure
        // can be shown to leave them alone.
        home.scene.TerrainFile = "old.ter";
        home.scene.Terrain.at(4, 4) = 42;
        home.scene.HeightfieldExported = kTrue;
        FakeReader reader;
        reader.raster = c.raster;
        reader.failure = c.failure;
        EXPECT_EQ(Outcome(ImportConvertedTerrain(home.scene, home.ui, "dem.tif", {}, reader,
                                                 "Cannot Import Elevation Data")),
                  "failed");
        ASSERT_EQ(home.ui.Messages().size(), 1u);
        // rfind at position 0 checks that the single message starts with the title, a carriage
        // return and the case's reason in parentheses.
        EXPECT_EQ(home.ui.Messages()[0].rfind("Cannot Import Elevation Data\r(" + c.message, 0), 0u)
            << home.ui.Messages()[0];
        EXPECT_EQ(home.scene.TerrainFile, "old.ter");
        EXPECT_EQ(home.scene.Terrain.at(4, 4), 42);
        EXPECT_EQ(home.scene.HeightfieldExported, kTrue);
        EXPECT_FALSE(std::filesystem::exists(home.folder.File("Terrains/dem_257.ter")));
    }
}

TEST(ResampleTerrain, RealFilesOfOtherSizes) {
    struct Case {
        const char* file;
        int w, h;
    } cases[] = {{"assimp_RealisticTerrain_Large_513.ter", 513, 513},
                 {"gdal362_513x513.ter", 513, 513},
                 {"gdal362_256x256.ter", 256, 256},
                 {"gdal362_129x129.ter", 129, 129},
                 {"gdal362_257x129_nonsquare.ter", 257, 129}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Home home;
        ASSERT_EQ(Outcome(home.Import(kFixtures + c.file, Answer::Yes)), "loaded");
        EXPECT_EQ(home.Questions()[0], "This terrain has " + std::to_string(c.w) + " x " +
                                           std::to_string(c.h) +
                                           " points. Resample it to 257 x 257?");
        EXPECT_TRUE(home.ui.Messages().empty());
        EXPECT_LT(home.scene.MinAltitude, home.scene.MaxAltitude);
        // The source's relief, scaled so that a grid step stays a unit.
        const RasterReadResult read = ReadTerragenRaster(kFixtures + c.file);
        ASSERT_TRUE(read.Done()) << Reason(read);
        const ElevationRaster& source = read.Raster;
        const auto [low, high] = std::minmax_element(source.Heights.begin(), source.Heights.end());
        // The scene is in grid steps and the source is in its own steps, so the ratio is the
        // geometric mean of the step sizes; for example, 129 x 129 gives sqrt(0.5 x 0.5) = 0.5.
        const double factor = std::sqrt((c.w - 1) / 256.0 * (c.h - 1) / 256.0);
        // The tolerance is 5 % of the source's height range.
        EXPECT_NEAR(home.scene.MaxAltitude * factor, *high, (*high - *low) * 0.05);
        EXPECT_NEAR(home.scene.MinAltitude * factor, *low, (*high - *low) * 0.05);
    }
}

TEST(ResampleTerrain, WorldMachine1025) {
    const std::string relative = "terragen-ter/cafu_Island_worldmachine_1025.ter.gz";
    const std::string gz = testing::SharedSample(relative);
    if (gz.empty()) GTEST_SKIP() << testing::MissingSample(relative);
    Home home;
    const std::string path = home.folder.File("island.ter");
    // The sample is gzipped, so it is unpacked through the shell into the temporary folder, and a
    // non-zero exit skips the test.
    const std::string command = "gzip -dc '" + gz + "' > '" + path + "'";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "gzip not available";
    ASSERT_EQ(Outcome(home.Import(path, Answer::Yes)), "loaded");
    EXPECT_EQ(home.Questions()[0],
              "This terrain has 1025 x 1025 points. Resample it to 257 x 257?");
    EXPECT_EQ(home.scene.TerrainFile, "Terrains/island_257.ter");
    EXPECT_LT(home.scene.MinAltitude, home.scene.MaxAltitude);
}

} // namespace
} // namespace arbolith
