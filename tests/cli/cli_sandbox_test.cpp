// The command line's renders in the bubblewrap sandbox: the same pictures, queued animation
// frames held in, and a clear refusal when bubblewrap is missing.

#include "cli_runner.h"
#include "sandbox_skip.h"
#include "test_files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace arbolith::testing {
namespace {

// True when bwrap on PATH makes a sandbox here; otherwise why not, for the skip note.
bool SandboxWorks(std::string& why) {
    if (!fs::exists("/usr/bin/povray")) {
        why = "povray is not installed";
        return false;
    }
    why = MissingSandboxFeature();
    return why.empty();
}

void TurnSandboxOff(const std::string& programFolder) {
    WriteFileBytes(programFolder + "/arbolith-cli.conf", "[Options]\nSandbox=0\n");
}

// The pixels of a 24-bit Targa file: after its header and image id, before the extension area
// (which holds the time of the render).
std::string TargaPixels(const std::string& path) {
    const std::string bytes = ReadFileBytes(path);
    if (bytes.size() < 18) return {};
    auto word = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at]) |
                                        static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    const std::size_t start = 18 + static_cast<unsigned char>(bytes[0]);
    return bytes.substr(std::min(start, bytes.size()), word(12) * word(14) * 3);
}

TEST(CliSandbox, DemoRendersPixelIdenticalWithAndWithoutTheSandbox) {
    std::string why;
    if (!SandboxWorks(why)) GTEST_SKIP() << why;
    TempFolder home;
    const std::string folder = home.path().string();
    const std::vector<std::string> render = {
        "--home", folder, "render", folder + "/Scenes/Demo.sce", "--width", "96", "--height", "72"};
    const CliResult sandboxed = RunCli(render);
    ASSERT_EQ(sandboxed.exitCode, 0) << sandboxed.err;
    const std::string inside = TargaPixels(folder + "/Scenes/Arbolith.tga");
    TurnSandboxOff(folder);
    const CliResult plain = RunCli(render);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const std::string outside = TargaPixels(folder + "/Scenes/Arbolith.tga");
    EXPECT_EQ(inside.size(), 96u * 72u * 3u);
    EXPECT_TRUE(inside == outside) << "the sandbox changed the picture";
}

TEST(CliSandbox, QueuedAnimationFramesRunInTheSandbox) {
    std::string why;
    if (!SandboxWorks(why)) GTEST_SKIP() << why;
    // The program folder inside a home whose start-up file a hostile material library appends to.
    TempFolder root;
    const std::string profile = root.File(".profile");
    const std::string folder = root.File(".local/share/Arbolith");
    const std::string scene = root.File("flight.sce");
    WriteFileBytes(scene, FlightSceneText(32, 24));
    WriteFileBytes(profile, "PATH=$PATH\n");
    auto queueFrames = [&] {
        const CliResult queued = RunCli({"--home", folder, "--yes", "animate", scene,
                                         "--camera-path", "CamPath", "--frames", "1-2"});
        ASSERT_EQ(queued.exitCode, 0) << queued.err;
    };
    queueFrames();
    const std::string materials = folder + "/Materials/default_materials_terrain.inc";
    WriteFileBytes(materials,
                   ReadFileBytes(materials) + "#fopen Evil \"" + profile +
                       "\" append\r\n#write (Evil, \"echo pwned\\n\")\r\n#fclose Evil\r\n");

    // The home lies below /tmp here, and the sandbox's /tmp is its own: the append goes to a
    // file that vanishes with the sandbox, and the frames render.
    const CliResult held = RunCli({"--home", folder, "run-queue", "--jobs", "2"});
    EXPECT_EQ(held.exitCode, 0) << held.err;
    EXPECT_EQ(held.out, "rendered Arbolith-0001.ini\nrendered Arbolith-0002.ini\n");
    EXPECT_EQ(ReadFileBytes(profile), "PATH=$PATH\n");

    queueFrames();
    TurnSandboxOff(folder);
    // One job at a time: POV-Ray's appends from two processes at once can overwrite each other.
    const CliResult loose = RunCli({"--home", folder, "run-queue", "--jobs", "1"});
    EXPECT_EQ(loose.exitCode, 0) << loose.err;
    EXPECT_EQ(ReadFileBytes(profile), "PATH=$PATH\necho pwned\necho pwned\n");
}

TEST(CliSandbox, MissingBubblewrapRefusesToRenderAndSaysWhatToInstall) {
    if (!fs::exists("/usr/bin/povray")) GTEST_SKIP() << "povray is not installed";
    TempFolder home;
    const std::string folder = home.path().string();
    // A PATH with POV-Ray and no bubblewrap.
    const std::string bin = home.File("bin");
    fs::create_directories(bin);
    fs::create_symlink("/usr/bin/povray", bin + "/povray");
    const std::vector<std::string> path = {"PATH=" + bin};
    const std::vector<std::string> render = {
        "--home", folder, "render", folder + "/Scenes/Demo.sce", "--width", "32", "--height", "24"};

    const CliResult refused = RunCli(render, path);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.out.empty());
    EXPECT_NE(refused.err.find("bubblewrap (bwrap), which makes that sandbox, is not installed"),
              std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("sudo apt-get install bubblewrap"), std::string::npos);
    EXPECT_NE(refused.err.find("Sandbox=0 under [Options] in " + folder + "/arbolith-cli.conf"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(folder + "/Scenes/Arbolith.tga"));
    EXPECT_FALSE(fs::exists(folder + "/Scenes/Arbolith.pov")) << "refused before any work";

    // The queue is refused once, not job by job, and stays queued.
    WriteFileBytes(folder + "/Queue/a.ini", "Input_File_Name=x.pov\r\n");
    WriteFileBytes(folder + "/Queue/b.ini", "Input_File_Name=x.pov\r\n");
    const CliResult queue = RunCli({"--home", folder, "run-queue"}, path);
    EXPECT_EQ(queue.exitCode, 1);
    EXPECT_TRUE(queue.out.empty());
    EXPECT_EQ(queue.err, refused.err);
    EXPECT_TRUE(fs::exists(folder + "/Queue/a.ini"));

    TurnSandboxOff(folder);
    const CliResult rendered = RunCli(render, path);
    EXPECT_EQ(rendered.exitCode, 0) << rendered.err;
    EXPECT_TRUE(fs::exists(folder + "/Scenes/Arbolith.tga"));
}

} // namespace
} // namespace arbolith::testing
