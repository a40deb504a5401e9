/*
 * Tests ImportTerrain on Terragen files built in code, on random bytes, on missing files and
 * directories, and on sample files from disk. Each case writes its bytes to a temporary file and
 * names it in the scene. It then checks the outcome word from Outcome, the messages and progress
 * calls ScriptedUi records, and the scene's terrain. A scene with recognisable previous values
 * shows that a refused or failed import leaves the old terrain in place.
 */
#include "terrain/terrain_import.h"

#include "import_outcome.h"
#include "scripted_ui.h"
#include "ter_writer.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace arbolith {
namespace {

using testing::Outcome;
using testing::ReadFileBytes;
using testing::ScriptedUi;
using testing::TempFolder;
using testing::Terragen257;
using testing::TerWriter;
using testing::WriteFileBytes;

// The exact message for files whose size is not 257 x 257; refusals show it with nothing added.
const std::string kRefusal =
    "Sorry, Arbolith currently only works with terrain files of size 257x257";
// Failures show this prefix, then the report's description and a closing parenthesis.
const std::string kFailure = "Cannot Import Terragen Terrain\r(";

// Spreads elevations over the whole signed 16-bit range, so a word read from the wrong place shows
// up.
int Ramp(int x, int y) { return (x * 97 + y * 131) % 65536 - 32768; }

// A scene holding a recognisable previous terrain, so a kept terrain can be told apart.
SceneState SceneWithPreviousTerrain() {
    SceneState scene;
    scene.Terrain.at(5, 7) = 42;
    scene.MinAltitude = -3;
    scene.MaxAltitude = 42;
    scene.TerrainHeightScale = 11;
    scene.TerrainBaseHeight = 12;
    scene.HeightfieldExported = kTrue;
    return scene;
}

// The point counts must still be 257, so a larger size declared by a refused file has not been
// taken over.
void ExpectPreviousTerrainKept(const SceneState& scene) {
    EXPECT_EQ(scene.Terrain.at(5, 7), 42);
    EXPECT_EQ(scene.MinAltitude, -3);
    EXPECT_EQ(scene.MaxAltitude, 42);
    EXPECT_EQ(scene.TerrainHeightScale, 11);
    EXPECT_EQ(scene.HeightfieldExported, kTrue);
    EXPECT_EQ(scene.TerrainPointsX, 257);
    EXPECT_EQ(scene.TerrainPointsY, 257);
}

TerrainImportResult Import(SceneState& scene, const std::string& bytes, ScriptedUi& ui) {
    // scene.TerrainFile keeps the temporary path after the call, which the failure tests compare
    // with the report's file.
    TempFolder folder;
    scene.TerrainFile = folder.File("t.ter");
    WriteFileBytes(scene.TerrainFile, bytes);
    return ImportTerrain(scene, ui);
}

TEST(ImportTerrain, HeightsFromHeightScaleAndBaseHeight) {
    SceneState scene = SceneWithPreviousTerrain();
    ScriptedUi ui;
    const auto file = Terragen257(30, 100, [](int x, int y) {
        if (x == 3 && y == 4) return -32768;
        if (x == 256 && y == 256) return 32767;
        return 1000;
    });
    ASSERT_EQ(Outcome(Import(scene, file.Bytes(), ui)), "loaded");
    EXPECT_TRUE(ui.Messages().empty());
    // Heights are BaseHeight + word * HeightScale / 65536. So -32768 gives 100 - 15 = 85, and
    // 32767 gives 100 + 32767 * 30 / 65536 = 114.99954.
    EXPECT_FLOAT_EQ(scene.Terrain.at(3, 4), 85);
    EXPECT_FLOAT_EQ(scene.Terrain.at(256, 256), 114.99954f);
    EXPECT_FLOAT_EQ(scene.Terrain.at(0, 0), 100 + 1000 * 30 / 65536.0f);
    // Grid points beyond 256 are not filled from the file and stay 0.
    EXPECT_EQ(scene.Terrain.at(257, 3), 0);
    EXPECT_EQ(scene.Terrain.at(3, 257), 0);
    EXPECT_EQ(scene.RawHeights.at(3, 4), -32768);
    EXPECT_EQ(scene.RawHeights.at(256, 256), 32767);
    EXPECT_FLOAT_EQ(scene.MinAltitude, 85);
    EXPECT_FLOAT_EQ(scene.MaxAltitude, 114.99954f);
    EXPECT_EQ(scene.TerrainHeightScale, 30);
    EXPECT_EQ(scene.TerrainBaseHeight, 100);
    // A newly imported terrain marks the heightfield as not yet exported.
    EXPECT_EQ(scene.HeightfieldExported, kFalse);
    // Progress opens at 50 with its text, then only the bar moves; the window is hidden last.
    ASSERT_FALSE(ui.calls.empty());
    EXPECT_EQ(ui.calls.front().text, "Loading Terrain...");
    EXPECT_EQ(ui.calls.front().percent, 50);
    EXPECT_EQ(ui.calls.back().kind, "hide");
}

TEST(ImportTerrain, AltitudeRangeIsWhatThePointsHold) {
    SceneState scene;
    ScriptedUi ui;
    ASSERT_EQ(
        Outcome(Import(scene, Terragen257(30, 100, [](int x, int) { return x * 10; }).Bytes(), ui)),
        "loaded");
    EXPECT_FLOAT_EQ(scene.MinAltitude, 100);
    // The extremes come from the words actually present, 0 and 2560, not from the full 16-bit
    // range.
    EXPECT_FLOAT_EQ(scene.MaxAltitude, 100 + 2560 * 30 / 65536.0f);
}

// Files that load, whatever their chunk layout; all hold the same elevations.
TEST(ImportTerrain, ChunkLayoutsThatLoad) {
    // Every layout carries the same ALTW chunk, with scale 64 and base 5, so each case checks one
    // known word and its height.
    const auto altw = [](TerWriter& w) { w.Altw(64, 5, 257, 257, Ramp); };
    struct Case {
        const char* what;
        std::function<void(TerWriter&)> build;
    } cases[] = {
        {"Terragen order",
         [&](TerWriter& w) {
             w.Word("SIZE", 256).Word("XPTS", 257).Word("YPTS", 257);
             altw(w);
             w.Eof();
         }},
        {"reverse order",
         [&](TerWriter& w) {
             w.Word("YPTS", 257).Word("XPTS", 257).Scal(1, 2, 3).Word("SIZE", 256);
             altw(w);
             w.Eof();
         }},
        {"lower-case chunk names",
         [&](TerWriter& w) {
             w.Word("size", 256).Word("xPtS", 257).Word("ypts", 257).Word("crvm", 1);
             altw(w);
         }},
        {"unknown aligned chunk",
         [&](TerWriter& w) {
             // An unknown tag with four bytes after it must be passed over.
             w.Word("SIZE", 256).Raw("THMBabcd");
             altw(w);
         }},
        {"lower-case altw does not end the scan",
         [&](TerWriter& w) {
             // These four bytes must not be taken as the elevation chunk that follows them.
             w.Word("SIZE", 256).Raw("altw");
             altw(w);
         }},
        {"SIZE only, no EOF tag",
         [&](TerWriter& w) {
             // The file may end right after the elevations with no EOF tag. The next case, with no
             // size chunks at all, is still read as 257 x 257.
             w.Word("SIZE", 256);
             altw(w);
         }},
        {"no SIZE and no point counts", [&](TerWriter& w) { altw(w); }},
        {"other SCAL",
         [&](TerWriter& w) {
             // The SCAL values do not change the heights, which come from ALTW alone.
             w.Word("SIZE", 256).Scal(99, 0.5f, -4);
             altw(w);
             w.Eof();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TerWriter w;
        c.build(w);
        SceneState scene;
        ScriptedUi ui;
        ASSERT_EQ(Outcome(Import(scene, w.Bytes(), ui)), "loaded");
        EXPECT_TRUE(ui.Messages().empty());
        // RawHeights keeps the file's word, and Terrain holds 5 + word * 64 / 65536.
        EXPECT_EQ(scene.RawHeights.at(200, 100), Ramp(200, 100));
        EXPECT_FLOAT_EQ(scene.Terrain.at(200, 100), 5 + Ramp(200, 100) * 64 / 65536.0f);
        EXPECT_EQ(scene.TerrainHeightScale, 64);
    }
}

// Files that are refused or fail: a message, and the previous terrain untouched.
TEST(ImportTerrain, BadFilesKeepThePreviousTerrain) {
    // full ends with 2 pad bytes and the 4-byte EOF tag, so dropping its last 7 bytes cuts one
    // byte off the last elevation.
    const auto full = Terragen257(30, 100, Ramp).Bytes();
    // The 513 and non-square cases carry only a 2 x 2 ALTW yet are refused rather than failed, so
    // the declared size decides before any elevations are read.
    struct Case {
        const char* what;
        std::string bytes;
        std::string result;
        std::string message; // the message, or for failures its first part
    } cases[] = {
        {"513 with point counts",
         TerWriter()
             .Word("SIZE", 512)
             .Word("XPTS", 513)
             .Word("YPTS", 513)
             .Altw(1, 0, 2, 2, Ramp)
             .Bytes(),
         "refused", kRefusal},
        {"513 square with SIZE only",
         TerWriter().Word("SIZE", 512).Altw(1, 0, 513, 2, Ramp).Bytes(), "refused", kRefusal},
        {"non-square",
         TerWriter()
             .Word("SIZE", 128)
             .Word("XPTS", 257)
             .Word("YPTS", 129)
             .Altw(1, 0, 2, 2, Ramp)
             .Bytes(),
         "refused", kRefusal},
        {"absurd counts",
         TerWriter().Word("XPTS", -1).Word("YPTS", 32767).Altw(1, 0, 2, 2, Ramp).Bytes(), "refused",
         kRefusal},
        {"absurd SIZE", TerWriter().Word("SIZE", 32767).Altw(1, 0, 2, 2, Ramp).Bytes(), "refused",
         kRefusal},
        {"no ALTW chunk", TerWriter().Word("SIZE", 256).Word("altw", 0).Bytes(), "failed",
         kFailure},
        {"ends inside the identifier", "TERRAGEN", "failed", kFailure},
        {"ends inside a chunk", TerWriter().Word("SIZE", 256).Raw("XPTS\x01").Bytes(), "failed",
         kFailure + "Input past end of file)"},
        {"ends after the ALTW tag", TerWriter().Word("SIZE", 256).Raw("ALTW\x10").Bytes(), "failed",
         kFailure + "Input past end of file)"},
        {"ends inside the elevations", full.substr(0, full.size() / 2), "failed",
         kFailure + "Input past end of file)"},
        {"one elevation byte short", full.substr(0, full.size() - 7), "failed",
         kFailure + "Input past end of file)"},
        {"empty file", "", "failed", kFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneState scene = SceneWithPreviousTerrain();
        ScriptedUi ui;
        const TerrainImportResult result = Import(scene, c.bytes, ui);
        EXPECT_EQ(Outcome(result), c.result);
        // Exactly one message is shown, whichever way the import ends.
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].substr(0, c.message.size()), c.message);
        // The report says what the message says, for a front end that words it itself.
        ASSERT_TRUE(result.Error.has_value());
        // The report names the importing module and the file as it is named in the scene.
        EXPECT_EQ(result.Error->module, "ImportTerrain");
        EXPECT_EQ(result.Error->file, scene.TerrainFile);
        EXPECT_EQ(c.result == "refused" ? result.Error->description
                                        : kFailure + result.Error->description + ")",
                  ui.Messages()[0]);
        // The last UI call is the message with an exclamation icon, so nothing is shown after it.
        EXPECT_EQ(ui.calls.back().icon, MessageIcon::Exclamation);
        ExpectPreviousTerrainKept(scene);
        EXPECT_NE(scene.TerrainFile, ""); // the rejected name is kept
    }
}

TEST(ImportTerrain, RandomBytesNeverCrashOrReplaceTheTerrain) {
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        // Fewer than 3000 random bytes cannot hold 257 x 257 words, so no round can load; the
        // fixed seed repeats the same bytes each run.
        std::string bytes(static_cast<std::size_t>(random() % 3000), '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        // Sprinkle chunk names in so that the chunk readers see absurd values too.
        for (const char* tag : {"XPTS", "SIZE", "SCAL", "ALTW"})
            if (bytes.size() > 64 && random() % 2) bytes.replace(random() % 15 * 4 + 16, 4, tag);
        SceneState scene = SceneWithPreviousTerrain();
        ScriptedUi ui;
        const TerrainImportResult result = Import(scene, bytes, ui);
        EXPECT_NE(Outcome(result), "loaded");
        EXPECT_EQ(ui.Messages().size(), 1u);
        ExpectPreviousTerrainKept(scene);
    }
}

// No file named is a flat terrain; a file named but not there is one too, told apart so that
// the front ends can say so.
TEST(ImportTerrain, NoFileGivesAFlatTerrain) {
    for (const std::string name : {"", "/nonexistent/terrain.ter"}) {
        SceneState scene = SceneWithPreviousTerrain();
        scene.TerrainFile = name;
        ScriptedUi ui;
        // An empty name gives "flat" and a missing file gives "missing"; neither shows a message
        // or progress.
        EXPECT_EQ(Outcome(ImportTerrain(scene, ui)), name.empty() ? "flat" : "missing");
        EXPECT_TRUE(ui.calls.empty());
        // Both reset the terrain to zero heights on a full 257-point grid instead of keeping the
        // previous one.
        EXPECT_EQ(scene.Terrain.at(5, 7), 0);
        EXPECT_EQ(scene.MinAltitude, 0);
        EXPECT_EQ(scene.MaxAltitude, 0);
        EXPECT_EQ(scene.RawHeights.Width, 257);
        EXPECT_EQ(scene.RawHeights.at(256, 256), 0);
        // The heightfield on disk shows the old terrain, so it must be written again.
        EXPECT_EQ(scene.HeightfieldExported, kFalse);
    }
}

TEST(ImportTerrain, DirectoryIsRefusedWithAClearMessage) {
    TempFolder folder;
    SceneState scene = SceneWithPreviousTerrain();
    // Naming a directory fails, and the message ends with the description "Is a directory".
    scene.TerrainFile = folder.path().string();
    ScriptedUi ui;
    EXPECT_EQ(Outcome(ImportTerrain(scene, ui)), "failed");
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], kFailure + "Is a directory)");
    ExpectPreviousTerrainKept(scene);
}

TEST(ImportTerrain, RealWorldFiles) {
    struct Case {
        const char* file;
        std::string result;
        int heightScale, baseHeight;
    } cases[] = {
        {"assimp_RealisticTerrain.ter", "loaded", 33, 13},
        {"castle-game_sunset.ter", "loaded", 63, 1},
        {"gdal362_257x257.ter", "loaded", 35, 13},
        {"gdal362_257x257_spacing10.ter", "loaded", 100, 40},
        {"assimp_RealisticTerrain_Large_513.ter", "refused", 0, 0},
        {"gdal362_513x513.ter", "refused", 0, 0},
        {"gdal362_256x256.ter", "refused", 0, 0},
        {"gdal362_129x129.ter", "refused", 0, 0},
        {"gdal362_257x129_nonsquare.ter", "refused", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Sample files are read from the terrain-ter folder under the path in the
        // ARBOLITH_FIXTURES_DIR macro.
        const std::string path = std::string(ARBOLITH_FIXTURES_DIR) + "/terrain-ter/" + c.file;
        SceneState scene = SceneWithPreviousTerrain();
        scene.TerrainFile = path;
        ScriptedUi ui;
        EXPECT_EQ(Outcome(ImportTerrain(scene, ui)), c.result);
        // A refused sample shows exactly the refusal message and keeps the old terrain; the
        // remaining checks apply only to loaded samples.
        if (c.result == "refused") {
            EXPECT_EQ(ui.Messages(), std::vector<std::string>{kRefusal});
            ExpectPreviousTerrainKept(scene);
            continue;
        }
        EXPECT_TRUE(ui.Messages().empty());
        EXPECT_EQ(scene.TerrainHeightScale, c.heightScale);
        EXPECT_EQ(scene.TerrainBaseHeight, c.baseHeight);
        // The last elevation word of the file lands on the last grid point.
        const std::string bytes = ReadFileBytes(path);
        const std::size_t altw = bytes.find("ALTW");
        ASSERT_NE(altw, std::string::npos);
        // ALTW's tag and its two scale words take 8 bytes, and word n then sits 2 * n bytes
        // further on; the last of the 257 * 257 words is n = 66048.
        const std::size_t last = altw + 8 + 2 * (257 * 257 - 1);
        // The two bytes are joined low byte first and read as a signed 16-bit value, to compare
        // with RawHeights.
        const auto word =
            static_cast<std::int16_t>(static_cast<unsigned char>(bytes[last]) |
                                      static_cast<unsigned char>(bytes[last + 1]) << 8);
        EXPECT_EQ(scene.RawHeights.at(256, 256), word);
        // A loaded sample must hold more than one height.
        EXPECT_LT(scene.MinAltitude, scene.MaxAltitude);
    }
}

TEST(ImportTerrain, WorldMachine1025IsRefused) {
    // Too large to copy into the project: read from the shared samples when they are there.
    const std::string relative = "terragen-ter/cafu_Island_worldmachine_1025.ter.gz";
    // SharedSample gives an empty path when the sample is absent, and the test is then skipped.
    const std::string gz = testing::SharedSample(relative);
    if (gz.empty()) GTEST_SKIP() << testing::MissingSample(relative);
    TempFolder folder;
    const std::string path = folder.File("island.ter");
    // The archive is unpacked with the gzip command into the temporary folder; if the command
    // fails, the test is skipped too.
    const std::string command = "gzip -dc '" + gz + "' > '" + path + "'";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "gzip not available";
    SceneState scene = SceneWithPreviousTerrain();
    scene.TerrainFile = path;
    ScriptedUi ui;
    EXPECT_EQ(Outcome(ImportTerrain(scene, ui)), "refused");
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{kRefusal});
    ExpectPreviousTerrainKept(scene);
}

} // namespace
} // namespace arbolith
