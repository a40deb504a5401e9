/*
 * Drives the command-line program on a flight-path scene. It queues chosen frames as INI files,
 * renders the queue, writes the script for one frame, and checks exit codes for bad input. Status
 * 1 means a runtime refusal and 2 a usage error.
 */
#include "cli_runner.h"
#include "sandbox_skip.h"
#include "test_files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace arbolith::testing {
namespace {

// The frame list "2-3,9" expands to 2, 3 and 9 in order, one INI per frame named with a four-digit
// frame number; frame 4 is skipped.
TEST(CliAnimate, QueuesTheListedFramesAndTheyRender) {
    SKIP_WITHOUT_SANDBOX();
    TempFolder home;
    const std::string folder = home.path().string();
    const std::string scene = home.File("flight.sce");
    WriteFileBytes(scene, FlightSceneText(64, 48));
    const CliResult queued = RunCli(
        {"--home", folder, "animate", scene, "--camera-path", "campath", "--frames", "2-3,9"});
    ASSERT_EQ(queued.exitCode, 0) << queued.err;
    EXPECT_EQ(queued.out, folder + "/Queue/Arbolith-0002.ini\n" + folder +
                              "/Queue/Arbolith-0003.ini\n" + folder + "/Queue/Arbolith-0009.ini\n");
    EXPECT_FALSE(fs::exists(folder + "/Queue/Arbolith-0004.ini"));

    // Rendering the queue must produce the image of the last listed frame in the Scenes folder.
    const CliResult rendered = RunCli({"--home", folder, "run-queue", "--jobs", "3"});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
    EXPECT_TRUE(fs::exists(folder + "/Scenes/Arbolith-0009.tga"));

    // --frame with --ini writes the POV file and its INI for a frame that was not queued, printing
    // both paths.
    const CliResult frame = RunCli(
        {"--home", folder, "script", scene, "--frame", "5", "--camera-path", "CamPath", "--ini"});
    ASSERT_EQ(frame.exitCode, 0) << frame.err;
    EXPECT_EQ(frame.out,
              folder + "/Scenes/Arbolith-0005.pov\n" + folder + "/Scenes/Arbolith-0005.ini\n");

    // A camera path the scene does not hold is a runtime refusal, 1.
    EXPECT_EQ(RunCli({"--home", folder, "animate", scene, "--camera-path", "nope"}).exitCode, 1);
    // Frame 11 lies past the fixture path's end point of 10, a usage error, 2.
    EXPECT_EQ(
        RunCli({"--home", folder, "animate", scene, "--camera-path", "CamPath", "--frames", "11"})
            .exitCode,
        2);
    // --frame without --camera-path is a usage error.
    EXPECT_EQ(RunCli({"--home", folder, "script", scene, "--frame", "5"}).exitCode, 2);
}

// A mistyped end frame is refused with the bound before any frame is built, not taken until
// memory runs out.
TEST(CliAnimate, AFlightPathBeyondTheFrameBoundIsRefused) {
    TempFolder home;
    const std::string folder = home.path().string();
    const std::string scene = home.File("flight.sce");
    std::string text = FlightSceneText(64, 48);
    const std::string end = "FPTEndPoint= 10\r\n";
    // Moves the path's end point far past the million-frame bound.
    text.replace(text.find(end), end.size(), "FPTEndPoint= 200000000\r\n");
    WriteFileBytes(scene, text);
    // Both the animate and the script commands must check the bound before doing any work.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"animate", scene, "--camera-path", "CamPath"},
          std::vector<std::string>{"script", scene, "--frame", "5", "--camera-path", "CamPath"}}) {
        std::vector<std::string> arguments = {"--home", folder};
        arguments.insert(arguments.end(), command.begin(), command.end());
        const CliResult result = RunCli(arguments);
        EXPECT_EQ(result.exitCode, 1) << command[0];
        EXPECT_NE(result.err.find("ends at frame 200000000. Animations have frames 1 to 1000000"),
                  std::string::npos)
            << result.err;
    }
    // No INI was queued, so the refusal came before any frame was built.
    EXPECT_FALSE(fs::exists(folder + "/Queue/Arbolith-0001.ini"));
}

} // namespace
} // namespace arbolith::testing
