#include "cli_runner.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace arbolith::testing {
namespace {

const std::string kTerrains = std::string(ARBOLITH_FIXTURES_DIR) + "/terrain-ter/";

TEST(Cli, UsageErrorsExitWithTwo) {
    TempFolder home;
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
        EXPECT_TRUE(result.out.empty());
        EXPECT_FALSE(result.err.empty());
    }
}

TEST(Cli, HelpForEveryCommand) {
    const CliResult overview = RunCli({"--help"});
    ASSERT_EQ(overview.exitCode, 0);
    for (const char* name : {"terrain", "resave", "place", "boulder", "export-tgs", "import-tgs",
                             "script", "render", "queue", "run-queue", "merge", "animate"}) {
        EXPECT_NE(overview.out.find(std::string("  ") + name), std::string::npos) << name;
        const CliResult help = RunCli({name, "--help"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_NE(help.out.find(std::string("arbolith-cli [--home DIR] [--yes] ") + name),
                  std::string::npos);
    }
}

TEST(Cli, TerrainPrintsSizeRangeAndSamples) {
    TempFolder home;
    const CliResult result =
        RunCli({"--home", home.path().string(), "terrain",
                kTerrains + "gdal362_257x257.ter", "--at", "0,0", "--at", "128.5,64"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.rfind("points 257 257\naltitude ", 0), 0u) << result.out;
    EXPECT_NE(result.out.find("\nat 0 0 elevation "), std::string::npos);
    EXPECT_NE(result.out.find("\nat 128.5 64 elevation "), std::string::npos);

    const CliResult refused = RunCli({"--home", home.path().string(), "terrain",
                                      kTerrains + "gdal362_513x513.ter"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.out.empty());
    EXPECT_FALSE(refused.err.empty());

    const CliResult missing =
        RunCli({"--home", home.path().string(), "terrain", home.File("none.ter")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("none.ter"), std::string::npos);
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

    WriteFileBytes(in, "SunHead= high\r\n");
    const CliResult bad = RunCli({"--home", home.path().string(), "resave", in, out});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("Module: ReadSceneFile"), std::string::npos) << bad.err;
    EXPECT_EQ(ReadFileBytes(out), written); // nothing written over the earlier output
}

} // namespace
} // namespace arbolith::testing
