#include "cli_runner.h"
#include "sandbox_skip.h"
#include "test_files.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace arbolith::testing {
namespace {

TEST(CliRender, RendersTheDemoSceneHeadless) {
    SKIP_WITHOUT_SANDBOX();
    TempFolder home;
    const std::string folder = home.path().string();
    const CliResult result = RunCli({"--home", folder, "render", folder + "/Scenes/Demo.sce",
                                     "--width", "96", "--height", "72"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, folder + "/Scenes/Arbolith.tga\n");
    EXPECT_EQ(TargaSize(folder + "/Scenes/Arbolith.tga"), std::make_pair(96, 72));
}

// POV-Ray reads only plain ASCII names; the program folder may be named in any letters, with
// the sandbox and without it.
TEST(CliRender, RendersFromAProgramFolderNamedInAnyLetters) {
    SKIP_WITHOUT_SANDBOX();
    TempFolder home;
    const std::string folder = home.path().string() + "/Ünïcødé 山";
    fs::create_directories(folder);
    for (const bool sandbox : {true, false}) {
        SCOPED_TRACE(sandbox ? "in the sandbox" : "without the sandbox");
        if (!sandbox) WriteFileBytes(folder + "/arbolith-cli.conf", "[Options]\nSandbox=0\n");
        const CliResult result = RunCli({"--home", folder, "render", folder + "/Scenes/Demo.sce",
                                         "--width", "48", "--height", "36"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, folder + "/Scenes/Arbolith.tga\n");
        EXPECT_EQ(TargaSize(folder + "/Scenes/Arbolith.tga"), std::make_pair(48, 36));
    }
}

TEST(CliRender, ScriptWritesScriptAndIniWithoutStartingPovRay) {
    TempFolder home;
    const std::string folder = home.path().string();
    const CliResult result = RunCli({"--home", folder, "script", folder + "/Scenes/Demo.sce",
                                     "--type", "2", "--ini", "--no-sky"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              folder + "/Scenes/Arbolith-R2.pov\n" + folder + "/Scenes/Arbolith-R2.ini\n");
    EXPECT_FALSE(fs::exists(folder + "/Scenes/Arbolith-R2.tga"));
    EXPECT_EQ(
        RunCli({"--home", folder, "script", folder + "/Scenes/Demo.sce", "--type", "7"}).exitCode,
        2);
}

// Each copy's level of detail follows its size on screen, which needs the image's diagonal: a
// script written without it put every copy of the demo scene in its coarsest form.
TEST(CliRender, ScriptChoosesEachCopysDetailBySizeOnScreen) {
    TempFolder home;
    const std::string folder = home.path().string();
    const CliResult result = RunCli({"--home", folder, "script", folder + "/Scenes/Demo.sce"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string script = ReadFileBytes(folder + "/Scenes/Arbolith.pov");
    EXPECT_NE(script.find("object { obj_pine_L3"), std::string::npos);
    EXPECT_NE(script.find("object { obj_pine_L2"), std::string::npos);
    EXPECT_NE(script.find("object { obj_pine_L1"), std::string::npos);
}

TEST(CliRender, PovRayMissingFromPathFailsClearly) {
    TempFolder home;
    const std::string folder = home.path().string();
    const CliResult result = RunCli({"--home", folder, "render", folder + "/Scenes/Demo.sce",
                                     "--width", "32", "--height", "24"},
                                    {"PATH=/nonexistent"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.empty());
    EXPECT_FALSE(result.err.empty());
}

TEST(CliRender, QueueThenRunQueueThenMerge) {
    SKIP_WITHOUT_SANDBOX();
    TempFolder home;
    const std::string folder = home.path().string();
    const std::string scene = folder + "/demo-small.sce";
    // The demo at a tiny size keeps the four renders quick.
    const CliResult seeded =
        RunCli({"--home", folder, "resave", folder + "/Scenes/Demo.sce", scene});
    ASSERT_EQ(seeded.exitCode, 0) << seeded.err;
    std::string text = ReadFileBytes(scene);
    auto replace = [&](const std::string& key, const std::string& value) {
        const auto at = text.find("\r\n" + key + "=");
        ASSERT_NE(at, std::string::npos) << key;
        const auto end = text.find("\r\n", at + 2);
        text.replace(at + 2, end - at - 2, key + "=" + value);
    };
    replace("ImageWidth", " 80");
    replace("ImageHeight", " 60");
    WriteFileBytes(scene, text);

    const CliResult queued = RunCli({"--home", folder, "--yes", "queue", scene});
    ASSERT_EQ(queued.exitCode, 0) << queued.err;
    EXPECT_EQ(queued.out, folder + "/Queue/Arbolith-R1.ini\n" + folder +
                              "/Queue/Arbolith-R2.ini\n" + folder + "/Queue/Arbolith-R3.ini\n" +
                              folder + "/Queue/Arbolith-R4.ini\n");

    // A pass that cannot be written is not queued, and neither are the passes after it.
    fs::remove(folder + "/Scenes/Arbolith-R2.pov");
    fs::create_directories(folder + "/Scenes/Arbolith-R2.pov");
    const CliResult stopped = RunCli({"--home", folder, "--yes", "queue", scene});
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_NE(stopped.err.find("Scenes/Arbolith-R2"), std::string::npos) << stopped.err;
    EXPECT_TRUE(fs::exists(folder + "/Queue/Arbolith-R1.ini"));
    EXPECT_FALSE(fs::exists(folder + "/Queue/Arbolith-R2.ini"));
    EXPECT_FALSE(fs::exists(folder + "/Queue/Arbolith-R4.ini"));
    fs::remove(folder + "/Scenes/Arbolith-R2.pov");
    ASSERT_EQ(RunCli({"--home", folder, "--yes", "queue", scene}).exitCode, 0);

    // Without --yes the queue is never cleared: nothing is lost and the command says so.
    const CliResult unanswered = RunCli({"--home", folder, "queue", scene});
    EXPECT_EQ(unanswered.exitCode, 1);
    EXPECT_NE(unanswered.err.find("-> Cancel"), std::string::npos) << unanswered.err;
    EXPECT_TRUE(fs::exists(folder + "/Queue/Arbolith-R1.ini"));

    fs::copy_file(folder + "/Queue/Arbolith-R1.ini", folder + "/Queue/Zbroken.ini");
    WriteFileBytes(folder + "/Queue/Zbroken.ini", "Input_File_Name=/nonexistent/x.pov\r\n");
    const CliResult rendered = RunCli({"--home", folder, "run-queue", "--jobs", "2"});
    EXPECT_EQ(rendered.exitCode, 1); // the broken job fails, the others render
    EXPECT_NE(rendered.out.find("rendered Arbolith-R1.ini\n"), std::string::npos) << rendered.out;
    EXPECT_NE(rendered.out.find("rendered Arbolith-R4.ini\n"), std::string::npos);
    EXPECT_NE(rendered.out.find("failed Zbroken.ini\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder + "/Queue/Zbroken.ini"));
    EXPECT_TRUE(fs::exists(folder + "/Queue/done/Arbolith-R2.ini"));
    EXPECT_EQ(TargaSize(folder + "/Scenes/Arbolith-R3.tga"), std::make_pair(80, 60));

    // Without the "-R0" background the merge names it and the command that renders it, for a
    // still image and for frames; with --bmp it names the bitmap.
    const std::string r0 = folder + "/Scenes/Arbolith-R0.tga";
    const CliResult unmerged = RunCli({"--home", folder, "merge", scene});
    EXPECT_EQ(unmerged.exitCode, 1);
    EXPECT_NE(unmerged.err.find("missing: " + r0 + "\n"), std::string::npos) << unmerged.err;
    EXPECT_NE(unmerged.err.find("arbolith-cli render " + scene + " --type 5\n"), std::string::npos);
    const CliResult framesUnmerged = RunCli({"--home", folder, "merge", scene, "--frames", "2-3"});
    EXPECT_EQ(framesUnmerged.exitCode, 1);
    EXPECT_NE(framesUnmerged.err.find("missing: " + folder + "/Scenes/Arbolith-R0-0002.tga\n"),
              std::string::npos)
        << framesUnmerged.err;
    EXPECT_NE(framesUnmerged.err.find("--frames 2-3 --type 5\n  arbolith-cli run-queue\n"),
              std::string::npos);
    const CliResult bitmapUnmerged = RunCli({"--home", folder, "merge", scene, "--bmp"});
    EXPECT_NE(bitmapUnmerged.err.find("missing: " + folder + "/Scenes/Arbolith-R0.bmp\n"),
              std::string::npos)
        << bitmapUnmerged.err;

    // The background is POV-Ray's render of the same view without the objects.
    const CliResult background = RunCli({"--home", folder, "render", scene, "--type", "5"});
    ASSERT_EQ(background.exitCode, 0) << background.err;
    EXPECT_EQ(background.out, r0 + "\n");
    EXPECT_EQ(TargaSize(r0), std::make_pair(80, 60));
    const CliResult merged = RunCli({"--home", folder, "merge", scene});
    ASSERT_EQ(merged.exitCode, 0) << merged.err;
    EXPECT_EQ(merged.out, folder + "/Scenes/Arbolith-Final.tga\n");
    EXPECT_EQ(TargaSize(folder + "/Scenes/Arbolith-Final.tga"), std::make_pair(80, 60));

    fs::remove(folder + "/Scenes/Arbolith-R0.tga");
    const CliResult noBackground = RunCli({"--home", folder, "merge", scene});
    EXPECT_EQ(noBackground.exitCode, 1);
    EXPECT_EQ(RunCli({"--home", folder, "merge", scene, "--frames", "5-2"}).exitCode, 2);
}

} // namespace
} // namespace arbolith::testing

namespace arbolith::testing {
namespace {

// A scene whose terrain material runs hostile POV-Ray code: the CLI reports POV-Ray's error,
// not its progress, and leaves no empty image or state file; a script that prints without end
// is stopped at the file-size limit (POV-Ray prints about 2 MB a second here, so the limit is
// small; the bounded log itself is tested with 20 MB in render_log_test).
TEST(CliRender, AFailedRenderSaysWhyLeavesNothingAndKeepsItsMemory) {
    struct Case {
        const char* name;
        std::string code;
        const char* says;
    };
    const Case cases[] = {
        {"a parse error", "#error \"HOSTILE STOP\"\r\n", "HOSTILE STOP"},
        {"endless #debug lines", "#while (1) #debug \"" + std::string(200, 'x') + "\\n\" #end\r\n",
         "passed the file-size limit of the render (8 MB)"},
    };
    TempFolder home;
    const std::string folder = home.path().string();
    ASSERT_EQ(RunCli({"--home", folder, "resave", folder + "/Scenes/Demo.sce", folder + "/x.sce"})
                  .exitCode,
              0);
    const std::string materials = folder + "/Materials/default_materials_terrain.inc";
    const std::string clean = ReadFileBytes(materials);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(materials, clean + c.code);
        const CliResult result =
            RunCli({"--home", folder, "render", folder + "/Scenes/Demo.sce", "--type", "0",
                    "--width", "32", "--height", "24", "--file-size-limit", "8"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("Rendered "), std::string::npos) << result.err;
        EXPECT_LT(result.err.size(), 20000u) << "8 MB of messages were printed";
        EXPECT_FALSE(fs::exists(folder + "/Scenes/Arbolith.tga"));
        EXPECT_FALSE(fs::exists(folder + "/Scenes/Arbolith.pov-state"));
    }
}

} // namespace
} // namespace arbolith::testing

namespace arbolith::testing {
namespace {

TEST(CliRender, AMissingTerrainFileIsAnErrorUnlessAFlatTerrainIsAllowed) {
    TempFolder home;
    const std::string folder = home.path().string();
    const std::string scene = folder + "/gone.sce";
    WriteFileBytes(scene, "TerrainFile=Terrains/gone.ter\r\n" + FlightSceneText(32, 24));
    const CliResult refused = RunCli({"--home", folder, "render", scene});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("The terrain file was not found: " + folder + "/Terrains/gone.ter"),
              std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("--allow-flat"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder + "/Scenes/Arbolith.pov")) << "nothing was rendered";
    // The merge works on the rendered passes alone: the terrain is not its concern.
    const CliResult merge = RunCli({"--home", folder, "merge", scene});
    EXPECT_EQ(merge.exitCode, 1);
    EXPECT_EQ(merge.err.find("terrain file was not found"), std::string::npos) << merge.err;
    EXPECT_NE(merge.err.find("missing: " + folder + "/Scenes/Arbolith-R0.tga\n"), std::string::npos)
        << merge.err;

    for (const auto& words :
         {std::vector<std::string>{"--home", folder, "--allow-flat", "render", scene},
          std::vector<std::string>{"--home", folder, "render", scene, "--allow-flat"}}) {
        const CliResult flat = RunCli(words);
        EXPECT_EQ(flat.exitCode, 0) << flat.err;
        EXPECT_NE(flat.err.find("The terrain file was not found"), std::string::npos);
        EXPECT_EQ(flat.out, folder + "/Scenes/Arbolith.tga\n");
    }
}

} // namespace
} // namespace arbolith::testing
