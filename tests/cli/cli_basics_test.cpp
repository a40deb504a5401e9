/*
 * Checks the command-line front end on its simplest commands. These cover usage errors and help
 * text, reading Terragen terrains and GDAL elevation rasters with resampling and cropping, and
 * rewriting scene files. Every call gets its own temporary --home folder. The exit code tells the
 * outcome: 0 for success, 1 for a file or data problem, 2 for bad arguments.
 */
#include "cli_runner.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace arbolith::testing {
namespace {

// Folder of sample terrain files supplied by the build.
const std::string kTerrains = std::string(ARBOLITH_FIXTURES_DIR) + "/terrain-ter/";

TEST(Cli, UsageErrorsExitWithTwo) {
    TempFolder home;
    // The calls in order: no words at all, an unknown command, terrain without a file, an unknown
    // option, --at with only one coordinate, and resave with only one path.
    const std::vector<std::vector<std::string>> calls = {
        {},
        {"--home", home.path().string(), "bogus"},
        {"--home", home.path().string(), "terrain"},
        {"--home", home.path().string(), "terrain", "a.ter", "--nope"},
        {"--home", home.path().string(), "terrain", "a.ter", "--at", "1"},
        {"--home", home.path().string(), "resave", "only-one.sce"},
    };
    for (const auto& words : calls) {
        const CliResult result = RunCli(words);
        EXPECT_EQ(result.exitCode, 2) << result.err;
        // Usage errors print nothing on standard output and always explain themselves on standard
        // error.
        EXPECT_TRUE(result.out.empty());
        EXPECT_FALSE(result.err.empty());
    }
}

TEST(Cli, HelpForEveryCommand) {
    const CliResult overview = RunCli({"--help"});
    ASSERT_EQ(overview.exitCode, 0);
    // Each command must appear indented by two spaces in the general help, and its own help must
    // begin with the shared usage prefix and its name.
    for (const char* name : {"terrain", "resave", "place", "boulder", "export-tgs", "import-tgs",
                             "script", "render", "queue", "run-queue", "merge", "animate"}) {
        EXPECT_NE(overview.out.find(std::string("  ") + name), std::string::npos) << name;
        const CliResult help = RunCli({name, "--help"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_NE(
            help.out.find(std::string("arbolith-cli [--home DIR] [--yes] [--allow-flat] ") + name),
            std::string::npos);
    }
}

TEST(Cli, TerrainPrintsSizeRangeAndSamples) {
    TempFolder home;
    const CliResult result =
        RunCli({"--home", home.path().string(), "terrain", kTerrains + "gdal362_257x257.ter",
                "--at", "0,0", "--at", "128.5,64"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.rfind("source 257 257\npoints 257 257\naltitude ", 0), 0u) << result.out;
    EXPECT_NE(result.out.find("\nat 0 0 elevation "), std::string::npos);
    EXPECT_NE(result.out.find("\nat 128.5 64 elevation "), std::string::npos);

    // A 513-point terrain is refused with status 1, but its source size is printed first; the
    // message offers --resample.
    const CliResult refused =
        RunCli({"--home", home.path().string(), "terrain", kTerrains + "gdal362_513x513.ter"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "source 513 513\n");
    EXPECT_NE(refused.err.find("Resample it to 257 x 257?"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("only works with terrain files of size 257x257"), std::string::npos);
    EXPECT_NE(refused.err.find("--resample"), std::string::npos);

    // A relative name is taken from the working folder first, then from the program folder.
    WriteFileBytes(home.File("Terrains/copy.ter"),
                   ReadFileBytes(kTerrains + "gdal362_513x513.ter"));
    // The working folder is changed so the relative name resolves from it, and it is restored
    // before any check so later tests see the usual folder.
    const auto workingFolder = std::filesystem::current_path();
    std::filesystem::current_path(kTerrains);
    const CliResult fromHere =
        RunCli({"--home", home.path().string(), "terrain", "gdal362_257x257.ter"});
    const CliResult fromHome =
        RunCli({"--home", home.path().string(), "terrain", "Terrains/copy.ter", "--resample"});
    std::filesystem::current_path(workingFolder);
    EXPECT_EQ(fromHere.exitCode, 0) << fromHere.err;
    EXPECT_EQ(fromHere.out.rfind("source 257 257\npoints 257 257\n", 0), 0u) << fromHere.out;
    EXPECT_EQ(fromHome.exitCode, 0) << fromHome.err;
    EXPECT_NE(fromHome.out.find("/Terrains/copy_257.ter\n"), std::string::npos) << fromHome.out;

    const CliResult missing =
        RunCli({"--home", home.path().string(), "terrain", home.File("none.ter")});
    // A missing file fails with status 1 and names the file.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("none.ter"), std::string::npos);
}

TEST(Cli, TerrainConvertsOtherSizesAndElevationData) {
    TempFolder home;
    const std::string h = home.path().string();
    const CliResult resampled =
        RunCli({"--home", h, "terrain", kTerrains + "gdal362_513x513.ter", "--resample"});
    ASSERT_EQ(resampled.exitCode, 0) << resampled.err;
    // Resampled output lands in the home Terrains folder with the _257 suffix.
    const std::string written = h + "/Terrains/gdal362_513x513_257.ter";
    EXPECT_EQ(resampled.out.rfind("source 513 513\nwrote " + written + "\nunit ", 0), 0u)
        << resampled.out;
    EXPECT_NE(resampled.out.find("\npoints 257 257\naltitude "), std::string::npos);
    // The written file must have exactly this byte size.
    EXPECT_EQ(ReadFileBytes(written).size(), 132168u);

    // Elevation data is reported, and converted once asked to.
    const std::string dem = std::string(ARBOLITH_FIXTURES_DIR) + "/elevation-gdal/plane_utm.tif";
    // Without --crop or --out an elevation raster is only reported, with its 5 by 5 size.
    const CliResult reported = RunCli({"--home", h, "terrain", dem});
    EXPECT_EQ(reported.exitCode, 0) << reported.err;
    EXPECT_EQ(reported.out, "source 5 5\n");
    const std::string out = home.File("valley.ter");
    const CliResult cropped =
        RunCli({"--home", h, "terrain", dem, "--crop", "1,1,3,3", "--out", out, "--at", "0,0"});
    ASSERT_EQ(cropped.exitCode, 0) << cropped.err;
    // 30 m pixels, 3 points onto 257: a grid step is 60/256 m; 100 + 3 + 6 m at the corner.
    EXPECT_EQ(cropped.out.rfind("source 5 5\nwrote " + out + "\nunit 0.234375 metres\n", 0), 0u)
        << cropped.out;
    EXPECT_NE(cropped.out.find("\nat 0 0 elevation 465.0"), std::string::npos) << cropped.out;

    // A crop at 4,4 that is 3 wide runs past the 5 by 5 raster, so it is refused with status 1.
    const CliResult outside = RunCli({"--home", h, "terrain", dem, "--crop", "4,4,3,3"});
    EXPECT_EQ(outside.exitCode, 1);
    EXPECT_NE(outside.err.find("does not lie inside"), std::string::npos) << outside.err;
    // A fractional crop size is bad arguments, status 2, not a data error.
    const CliResult badCrop = RunCli({"--home", h, "terrain", dem, "--crop", "1,1,2.5,3"});
    EXPECT_EQ(badCrop.exitCode, 2);
    const CliResult unreadable =
        RunCli({"--home", h, "terrain",
                std::string(ARBOLITH_FIXTURES_DIR) + "/elevation-gdal/not_a_raster.tif"});
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_NE(unreadable.err.find("Cannot read"), std::string::npos) << unreadable.err;
}

TEST(Cli, ResaveRewritesASceneAndReportsBadFiles) {
    TempFolder home;
    const std::string in = home.File("in.sce");
    WriteFileBytes(in, "SunHead= 33\r\nNewObjectNumber=1\r\nObjectName=Oaks\r\n");
    const std::string out = home.File("out.sce");
    const CliResult result = RunCli({"--home", home.path().string(), "resave", in, out});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, out + "\n");
    const std::string written = ReadFileBytes(out);
    EXPECT_NE(written.find("\r\nSunHead= 33\r\n"), std::string::npos);
    EXPECT_NE(written.find("\r\n  ObjectName=Oaks\r\n"), std::string::npos);

    // A non-numeric value makes the read fail with a report naming the reading module.
    WriteFileBytes(in, "SunHead= high\r\n");
    const CliResult bad = RunCli({"--home", home.path().string(), "resave", in, out});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("Module: ReadSceneFile"), std::string::npos) << bad.err;
    EXPECT_EQ(ReadFileBytes(out), written); // nothing written over the earlier output
}

} // namespace
} // namespace arbolith::testing
