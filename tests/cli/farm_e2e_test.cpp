// The farm commands against a real single-node Slurm cluster that tools/test-slurm starts for
// this test program (root and the Slurm packages needed; the tests skip without them).

#include "cli_runner.h"
#include "image/targa_file.h"
#include "sandbox_skip.h"
#include "test_files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace arbolith::testing {
namespace {

// What RunProgram reports for any program run from PATH: its exit code and both captured outputs.
struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Forks, sends the child's stdout and stderr to files in a temporary folder, and runs words[0]
// through execvp, so PATH is searched. The parent waits and then reads both files. A child killed
// by a signal gives -1, and a program that cannot be started gives 127.
ProgramResult RunProgram(const std::vector<std::string>& words) {
    TempFolder temp;
    const std::string outPath = temp.File("out.txt");
    const std::string errPath = temp.File("err.txt");
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen(outPath.c_str(), "w", stdout);
        std::freopen(errPath.c_str(), "w", stderr);
        // The words are copied because execvp takes non-const char pointers, and the copies must
        // outlive the call.
        std::vector<std::string> copies = words;
        std::vector<char*> argv;
        for (auto& word : copies) argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(outPath),
            ReadFileBytes(errPath)};
}

// Stand-ins for the Slurm programs that fail as a cluster out of reach does. Without the test
// cluster they come first on PATH for every test here, so that no Slurm program ever looks for
// a cluster beyond this machine (sinfo without a configuration asks DNS for one).
const std::string& StandInFolder() {
    // The function-local statics build the folder once, on first use, and keep it until the
    // program exits, so PATH can point at it for the whole run.
    static TempFolder folder;
    static const std::string path = [] {
        for (const char* name : {"sinfo", "sbatch", "squeue", "scancel", "scontrol"}) {
            const std::string file = folder.File(name);
            // Each script prints the given controller error to stderr and exits 1, which is what
            // the submit tests expect to see on err.
            WriteFileBytes(file, std::string("#!/bin/sh\necho \"") + name +
                                     ": error: Unable to contact slurm controller (connect "
                                     "failure)\" >&2\nexit 1\n");
            // owner_all makes the scripts executable; without it the shell on PATH could not run
            // them and the real programs would be found instead.
            fs::permissions(file, fs::perms::owner_all);
        }
        return folder.path().string();
    }();
    return path;
}

// Read during static initialisation, before SlurmCluster::SetUp changes PATH, so it always holds
// the PATH the test program started with, or "/usr/bin:/bin" if there was none.
const std::string kSystemPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";

// A global environment that gtest runs once: SetUp before the first test and TearDown after the
// last. Its static strings are the only channel to the tests, which read them through
// NEED_CLUSTER.
class SlurmCluster : public ::testing::Environment {
  public:
    void SetUp() override {
        // Whatever happens below, no test reaches the system's Slurm configuration or DNS.
        ::unsetenv("SLURM_CONF");
        const ProgramResult started =
            RunProgram({ARBOLITH_SOURCE_DIR "/tools/test-slurm", "start"});
        ::setenv("PATH", (StandInFolder() + ":" + kSystemPath).c_str(), 1);
        // Exit 3: no root or no Slurm packages, a reason to skip; anything else is a fault.
        if (started.exitCode != 0) {
            (started.exitCode == 3 ? skipReason : startError) = "no test cluster: " + started.err;
            return;
        }
        // The first line of the tool's output is the cluster's folder; anything after the first
        // newline is ignored.
        folder = started.out.substr(0, started.out.find('\n'));
        ::setenv("SLURM_CONF", (folder + "/slurm.conf").c_str(), 1);
        ::setenv("PATH", kSystemPath.c_str(), 1); // the real Slurm programs, for the test cluster
    }
    // Stops the cluster only if SetUp got a folder, so a failed start runs no stop.
    void TearDown() override {
        if (!folder.empty()) RunProgram({ARBOLITH_SOURCE_DIR "/tools/test-slurm", "stop", folder});
    }
    static std::string folder;
    static std::string skipReason;
    static std::string startError;
};
std::string SlurmCluster::folder;
std::string SlurmCluster::skipReason;
std::string SlurmCluster::startError;

// Checks run in order: a missing sandbox skips, a start fault fails, and no cluster skips with its
// reason. The last statement leaves off its semicolon so that the use site supplies it.
#define NEED_CLUSTER()                                                                             \
    SKIP_WITHOUT_SANDBOX();                                                                        \
    if (!SlurmCluster::startError.empty()) FAIL() << SlurmCluster::startError;                     \
    if (SlurmCluster::folder.empty()) GTEST_SKIP() << SlurmCluster::skipReason

// A decoded Targa image. Its defaulted equality compares size and every pixel, which is how the
// tests check that renders are identical.
struct Pixels {
    int width = 0, height = 0;
    std::vector<PixelBGR> data; // top row first
    bool operator==(const Pixels&) const = default;
};

// Reads the header with GetFileImageSize and then each row with ReadPixelRow. A header that is not
// Ok gives a 0 x 0 image with no data.
Pixels ReadPixels(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    TargaHeader header;
    Pixels pixels;
    if (GetFileImageSize(file, header) != TargaStatus::Ok) return pixels;
    pixels.width = header.Width;
    pixels.height = header.Height;
    pixels.data.resize(static_cast<std::size_t>(pixels.width) *
                       static_cast<std::size_t>(pixels.height));
    // Without the top-left bit the file's rows run from the bottom up, so file row r is stored at
    // y = height - 1 - r. For a height of 240, file row 0 lands at y = 239.
    const bool topFirst = (header.Descriptor & kTargaTopLeft) != 0;
    for (int r = 0; r < pixels.height; ++r) {
        const int y = topFirst ? r : pixels.height - 1 - r;
        ReadPixelRow(
            file,
            &pixels.data[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width)],
            pixels.width);
    }
    return pixels;
}

// A fresh program folder with the demo scene at 320 x 240 and a background for the merge.
std::string DemoHome(const TempFolder& temp, const std::string& name) {
    const std::string home = temp.File(name);
    // The missing terrain file makes the command fail with 1; the test only needs the folder it
    // fills.
    EXPECT_EQ(RunCli({"--home", home, "terrain", home + "/Terrains/none.ter"}).exitCode,
              1); // seeds
    const std::string scene = home + "/Scenes/Demo.sce";
    std::string text = ReadFileBytes(scene);
    // The lengths are those of the whole matched text: "ImageWidth= 640" has 15 characters and
    // "ImageHeight= 480" has 16. The seeded scene must hold these exact texts; if find gave npos,
    // replace would throw.
    text.replace(text.find("ImageWidth= 640"), 15, "ImageWidth= 320");
    text.replace(text.find("ImageHeight= 480"), 16, "ImageHeight= 240");
    WriteFileBytes(scene, text);
    std::ofstream background(home + "/Scenes/Arbolith-R0.tga", std::ios::binary);
    PutFileImageSize(background, 320, 240, kTargaTopLeft);
    std::vector<PixelBGR> row(320);
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            // Each value fits in a byte over the whole image. The first runs from 200 at y = 0
            // down to 81 at y = 239, the second from 90 up to 169, and the third from 0 to 159
            // across x.
            row[static_cast<std::size_t>(x)] = {static_cast<std::uint8_t>(200 - y / 2),
                                                static_cast<std::uint8_t>(90 + y / 3),
                                                static_cast<std::uint8_t>(x / 2)};
        }
        WritePixelRow(background, row.data(), 320);
    }
    return home;
}

// Splits text at each newline and drops any text after the last one, so empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// The base name of the job's scripts and passes: the scene's "Arbolith" and its job folder.
std::string PassNameOf(const std::string& home, const std::string& arrayJob) {
    // directory_iterator throws if Queue/farm does not exist, which fails the calling test.
    for (const auto& entry : fs::directory_iterator(home + "/Queue/farm")) {
        const std::string record = ReadFileBytes((entry.path() / "farm-job.txt").string());
        if (record.find("\nArrayJob=" + arrayJob + "\r\n") != std::string::npos) {
            return "Arbolith_" + entry.path().filename().string();
        }
    }
    return "no job " + arrayJob;
}

// The local reference: queue the demo passes with the given options, clearing the queue without
// asking, then render them two jobs at a time.
void RenderLocally(const std::string& home, const std::vector<std::string>& queueOptions) {
    std::vector<std::string> queue = {"--home", home, "--yes", "queue", home + "/Scenes/Demo.sce"};
    queue.insert(queue.end(), queueOptions.begin(), queueOptions.end());
    ASSERT_EQ(RunCli(queue).exitCode, 0);
    const CliResult rendered = RunCli({"--home", home, "run-queue", "--jobs", "2"});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
}

// The four passes that a queue of the demo scene writes, in the order of their task indices 0 to
// 3.
const std::vector<std::string> kPasses = {"-R1", "-R2", "-R3", "-R4"};

// Renders the demo's passes through the local queue and merges them, then submits the same scene
// to the cluster with --merge --wait, and compares the two final images pixel for pixel.
TEST(FarmE2e, DemoPassesMergedOnTheClusterEqualALocalQueueAndMerge) {
    NEED_CLUSTER();
    TempFolder temp;
    const std::string local = DemoHome(temp, "local");
    RenderLocally(local, {});
    const CliResult merged = RunCli({"--home", local, "merge", local + "/Scenes/Demo.sce"});
    ASSERT_EQ(merged.exitCode, 0) << merged.err;

    const std::string farm = DemoHome(temp, "farm");
    const CliResult submitted = RunCli({"--home", farm, "--yes", "farm", "submit",
                                        farm + "/Scenes/Demo.sce", "--merge", "--wait"});
    ASSERT_EQ(submitted.exitCode, 0) << submitted.err;
    const auto lines = Lines(submitted.out);
    ASSERT_EQ(lines.size(), 3u) << submitted.out; // the array, the merge, the merged image
    // find_first_not_of gives 0 only when the first character is not a digit, so this checks that
    // the array id starts with a digit.
    EXPECT_NE(lines[0].find_first_not_of("0123456789"), 0u);
    // The farm job's names start with this base rather than the scene's plain "Arbolith", so
    // several jobs can share the Scenes folder.
    const std::string job = PassNameOf(farm, lines[0]);
    EXPECT_EQ(lines[2], farm + "/Scenes/" + job + "-Final.tga");
    const Pixels final = ReadPixels(lines[2]);
    EXPECT_EQ(final.width, 320);
    EXPECT_TRUE(final == ReadPixels(local + "/Scenes/Arbolith-Final.tga"));
    // Nothing of the job is in the local queue, so run-queue does not render it again (the
    // queue's lock file stays, as it does after every run-queue).
    for (const auto& entry : fs::directory_iterator(farm + "/Queue")) {
        if (entry.path().filename() == "queue.lock") continue;
        EXPECT_FALSE(entry.is_regular_file()) << entry.path();
    }

    const CliResult status = RunCli({"--home", farm, "farm", "status", lines[0]});
    ASSERT_EQ(status.exitCode, 0) << status.err;
    // Each line holds the task index, the task's INI name and its Slurm state, and the merge is
    // listed last under its own id.
    EXPECT_EQ(status.out, "0 " + job + "-R1.ini COMPLETED\n1 " + job + "-R2.ini COMPLETED\n2 " +
                              job + "-R3.ini COMPLETED\n3 " + job + "-R4.ini COMPLETED\nmerge " +
                              lines[1] + " COMPLETED\n");

    // Three row bands per pass, joined, are the single render of each pass.
    const CliResult banded = RunCli({"--home", farm, "--yes", "farm", "submit",
                                     farm + "/Scenes/Demo.sce", "--bands", "3", "--wait"});
    ASSERT_EQ(banded.exitCode, 0) << banded.err;
    const std::string bandJob = PassNameOf(farm, Lines(banded.out)[0]);
    for (const auto& pass : kPasses) {
        const std::string image = "/Scenes/" + bandJob + pass + ".tga";
        EXPECT_NE(banded.out.find(farm + image + "\n"), std::string::npos) << banded.out;
        EXPECT_TRUE(ReadPixels(farm + image) ==
                    ReadPixels(local + "/Scenes/Arbolith" + pass + ".tga"))
            << pass;
        // Once the bands are joined, the band images are gone.
        EXPECT_FALSE(fs::exists(farm + "/Scenes/" + bandJob + pass + "-band2.tga"));
    }
    const CliResult bandStatus = RunCli({"--home", farm, "farm", "status", Lines(banded.out)[0]});
    EXPECT_EQ(Lines(bandStatus.out).size(), 13u) << bandStatus.out; // 4 passes x 3 bands, the join
    // Twelve band tasks have the indices 0 to 11, so task 11 is the third band of the fourth pass,
    // R4.
    EXPECT_NE(bandStatus.out.find("11 " + bandJob + "-R4-band3.ini COMPLETED\n"), std::string::npos)
        << bandStatus.out;
}

// Checks that anti-aliasing across band edges still gives pixels identical to the local single
// render of each pass.
TEST(FarmE2e, BandsWithAntiAliasingEqualTheSingleRender) {
    NEED_CLUSTER();
    TempFolder temp;
    const std::string local = DemoHome(temp, "local");
    RenderLocally(local, {"--antialias"});
    const std::string farm = DemoHome(temp, "farm");
    const CliResult banded =
        RunCli({"--home", farm, "--yes", "farm", "submit", farm + "/Scenes/Demo.sce", "--bands",
                "3", "--antialias", "--wait"});
    ASSERT_EQ(banded.exitCode, 0) << banded.err;
    const std::string job = PassNameOf(farm, Lines(banded.out)[0]);
    for (const auto& pass : kPasses) {
        EXPECT_TRUE(ReadPixels(farm + "/Scenes/" + job + pass + ".tga") ==
                    ReadPixels(local + "/Scenes/Arbolith" + pass + ".tga"))
            << pass;
    }
}

TEST(FarmE2e, BrokenIniFailsItsTaskAndTheMergeNeverRuns) {
    NEED_CLUSTER();
    TempFolder temp;
    const std::string home = DemoHome(temp, "home");
    // Held, so the INI file can be broken before any task starts.
    const CliResult submitted =
        RunCli({"--home", home, "--yes", "farm", "submit", home + "/Scenes/Demo.sce", "--merge",
                "--sbatch-arg", "--hold"});
    ASSERT_EQ(submitted.exitCode, 0) << submitted.err;
    const auto ids = Lines(submitted.out);
    // Without --wait the submit prints only the array id and the merge id.
    ASSERT_EQ(ids.size(), 2u);
    const std::string job = PassNameOf(home, ids[0]);
    // The status is asked for with the merge id, and it lists the array's tasks as well.
    const CliResult held = RunCli({"--home", home, "farm", "status", ids[1]});
    EXPECT_EQ(held.out, "0 " + job + "-R1.ini PENDING\n1 " + job + "-R2.ini PENDING\n2 " + job +
                            "-R3.ini PENDING\n3 " + job + "-R4.ini PENDING\nmerge " + ids[1] +
                            " PENDING\n");

    // The job folder is named by the part of the base name after the first underscore: for
    // "Arbolith_X" it is "X".
    const fs::path jobFolder = fs::path(home) / "Queue/farm" / job.substr(job.find('_') + 1);
    // R3 is the third pass, task index 2, so the error expected below names task 2.
    std::ofstream(jobFolder / (job + "-R3.ini"), std::ios::app) << "Bogus_Option = On\r\n";
    // Both jobs were held, so each must be released before Slurm runs it.
    ASSERT_EQ(RunProgram({"scontrol", "release", ids[0]}).exitCode, 0);
    ASSERT_EQ(RunProgram({"scontrol", "release", ids[1]}).exitCode, 0);

    const CliResult waited = RunCli({"--home", home, "farm", "wait", ids[0]});
    EXPECT_EQ(waited.exitCode, 1);
    EXPECT_NE(waited.err.find("Task 2 (" + job + "-R3.ini) failed"), std::string::npos)
        << waited.err;
    EXPECT_NE(waited.err.find("Failed to parse command-line option"), std::string::npos)
        << waited.err;
    EXPECT_NE(waited.err.find("The merge did not run."), std::string::npos);
    EXPECT_FALSE(fs::exists(home + "/Scenes/" + job + "-Final.tga"));
    // finish.exit is missing because the merge never ran.
    EXPECT_FALSE(fs::exists(jobFolder / "finish.exit"));
    const CliResult status = RunCli({"--home", home, "farm", "status", ids[0]});
    EXPECT_NE(status.out.find("1 " + job + "-R2.ini COMPLETED\n2 " + job + "-R3.ini FAILED\n"),
              std::string::npos)
        << status.out;
    EXPECT_NE(status.out.find("merge " + ids[1] + " NOT RUN\n"), std::string::npos) << status.out;
}

// The jobs stay held, so cancelling ends them before any task starts.
TEST(FarmE2e, CancelEndsTheTasksAndTheMerge) {
    NEED_CLUSTER();
    TempFolder temp;
    const std::string home = DemoHome(temp, "home");
    const CliResult submitted =
        RunCli({"--home", home, "--yes", "farm", "submit", home + "/Scenes/Demo.sce", "--merge",
                "--sbatch-arg=--hold"});
    ASSERT_EQ(submitted.exitCode, 0) << submitted.err;
    const auto ids = Lines(submitted.out);
    ASSERT_EQ(ids.size(), 2u);
    const CliResult cancelled = RunCli({"--home", home, "farm", "cancel", ids[0]});
    ASSERT_EQ(cancelled.exitCode, 0) << cancelled.err;
    // Cancelling the array also cancels the merge that was submitted with it, and each cancelled
    // id gets its own line.
    EXPECT_EQ(cancelled.out, "cancelled " + ids[0] + "\ncancelled " + ids[1] + "\n");
    const std::string job = PassNameOf(home, ids[0]);
    const CliResult status = RunCli({"--home", home, "farm", "status", ids[0]});
    EXPECT_EQ(status.out, "0 " + job + "-R1.ini CANCELLED\n1 " + job + "-R2.ini CANCELLED\n2 " +
                              job + "-R3.ini CANCELLED\n3 " + job + "-R4.ini CANCELLED\nmerge " +
                              ids[1] + " CANCELLED\n");
    // farm wait exits with 1 for a cancelled job, as it does for a failed one.
    EXPECT_EQ(RunCli({"--home", home, "farm", "wait", ids[0]}).exitCode, 1);
    // An id that belongs to no job folder is reported as an error, not as an empty status.
    const CliResult unknown = RunCli({"--home", home, "farm", "status", "999999"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("No render job 999999"), std::string::npos);
}

TEST(FarmE2e, TwoAnimationFramesRenderAsLocally) {
    NEED_CLUSTER();
    TempFolder temp;
    std::vector<std::string> homes;
    // Two program folders get the same flight scene at 64 x 48, so the local and farm frames can
    // be compared.
    for (const std::string name : {"local", "farm"}) {
        homes.push_back(temp.File(name));
        fs::create_directories(homes.back());
        WriteFileBytes(homes.back() + "/flight.sce", FlightSceneText(64, 48));
    }
    // The local frames are queued and then rendered by run-queue, which writes Arbolith-0002.tga
    // and Arbolith-0003.tga.
    ASSERT_EQ(RunCli({"--home", homes[0], "animate", homes[0] + "/flight.sce", "--camera-path",
                      "CamPath", "--frames", "2-3"})
                  .exitCode,
              0);
    ASSERT_EQ(RunCli({"--home", homes[0], "run-queue"}).exitCode, 0);
    const CliResult farmed = RunCli({"--home", homes[1], "farm", "submit", homes[1] + "/flight.sce",
                                     "--frames", "2-3", "--camera-path", "CamPath", "--wait"});
    ASSERT_EQ(farmed.exitCode, 0) << farmed.err;
    const std::string job = PassNameOf(homes[1], Lines(farmed.out)[0]);
    // Frame numbers appear in the image names with four digits.
    for (const std::string frame : {"0002", "0003"}) {
        const std::string image = homes[1] + "/Scenes/" + job + "-" + frame + ".tga";
        EXPECT_NE(farmed.out.find(image + "\n"), std::string::npos) << farmed.out;
        const Pixels pixels = ReadPixels(image);
        EXPECT_EQ(pixels.width, 64);
        EXPECT_TRUE(pixels == ReadPixels(homes[0] + "/Scenes/Arbolith-" + frame + ".tga")) << frame;
    }
    // Two different frames must differ, so the equality above does not pass just because every
    // frame is the same image.
    EXPECT_FALSE(ReadPixels(homes[1] + "/Scenes/" + job + "-0002.tga") ==
                 ReadPixels(homes[1] + "/Scenes/" + job + "-0003.tga")); // the camera moved
}

// Checks that two submits of the same scene get separate job folders and names and do not
// overwrite each other's scripts or images.
TEST(FarmE2e, TwoJobsFromOneProgramFolderRenderSideBySide) {
    NEED_CLUSTER();
    TempFolder temp;
    const std::string home = DemoHome(temp, "home");
    // Both held until both are submitted: the second is written while the first waits to run.
    std::vector<std::string> ids;
    for (int i = 0; i < 2; ++i) {
        const CliResult submitted =
            RunCli({"--home", home, "--yes", "farm", "submit", home + "/Scenes/Demo.sce", "--merge",
                    "--sbatch-arg=--hold"});
        ASSERT_EQ(submitted.exitCode, 0) << submitted.err;
        ASSERT_EQ(Lines(submitted.out).size(), 2u);
        // ids then holds four entries: the first array at 0, its merge at 1, the second array at 2
        // and its merge at 3.
        for (const auto& id : Lines(submitted.out)) ids.push_back(id);
    }
    const std::string first = PassNameOf(home, ids[0]);
    const std::string second = PassNameOf(home, ids[2]);
    ASSERT_NE(first, second);
    // Releases all four ids, merges included, once both jobs are written.
    for (const auto& id : ids) ASSERT_EQ(RunProgram({"scontrol", "release", id}).exitCode, 0);
    // Waits on the array ids only, at indices 0 and 2.
    for (const std::size_t array : {0u, 2u}) {
        const CliResult waited = RunCli({"--home", home, "farm", "wait", ids[array]});
        EXPECT_EQ(waited.exitCode, 0) << waited.err;
    }
    for (const auto& [id, job] : {std::pair{ids[0], first}, std::pair{ids[2], second}}) {
        const CliResult status = RunCli({"--home", home, "farm", "status", id});
        // rfind with a start of 0 returning 0 means the status begins with the first task's
        // COMPLETED line.
        EXPECT_EQ(status.out.rfind("0 " + job + "-R1.ini COMPLETED\n", 0), 0u) << status.out;
        EXPECT_TRUE(fs::exists(home + "/Scenes/" + job + "-R4.pov")) << job;
    }
    const Pixels merged = ReadPixels(home + "/Scenes/" + first + "-Final.tga");
    EXPECT_EQ(merged.width, 320);
    // The two merges of the same scene must give identical images.
    EXPECT_TRUE(merged == ReadPixels(home + "/Scenes/" + second + "-Final.tga"));
}

// A cluster out of reach: what the submit wrote goes again, and the local queue (here one INI
// file of the user's and the batch file) is as it was.
TEST(FarmE2e, ASubmitThatFailsBeforeSubmissionLeavesNothingBehind) {
    SKIP_WITHOUT_SANDBOX(); // else the submit stops at the sandbox, before the cluster
    TempFolder temp;
    const std::string home = DemoHome(temp, "home");
    // A user's INI file and batch file in the queue, which the failed submit must leave unchanged.
    WriteFileBytes(home + "/Queue/Mine.ini", "Input_File_Name=mine.pov\r\n");
    WriteFileBytes(home + "/Queue/Batch File To Process Queue.BAT", "REM mine\r\n");
    // Everything in the program folder but the (empty) folder of farm jobs, the settings file,
    // which every command that queues stores its options in, and the queue's lock file.
    const auto listing = [&] {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(home)) {
            const std::string name = entry.path().string().substr(home.size());
            if (name != "/Queue/farm" && name != "/arbolith-cli.conf" &&
                name != "/Queue/queue.lock") {
                files.push_back(name);
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    };
    const std::vector<std::string> path = {"PATH=" + StandInFolder() + ":" + kSystemPath};
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{"--merge"}, {"--frames", "1-2", "--camera-path", "CamPath"}}) {
        std::vector<std::string> words = {"--home", home, "--yes", "farm", "submit"};
        words.push_back(home + (extra[0] == "--merge" ? "/Scenes/Demo.sce" : "/flight.sce"));
        // The flight scene is written before listing runs, so it is part of the expected state.
        if (extra[0] != "--merge") WriteFileBytes(home + "/flight.sce", FlightSceneText(64, 48));
        words.insert(words.end(), extra.begin(), extra.end());
        // Taken just before the submit, so only what the submit changes is compared.
        const auto expected = listing();
        const CliResult result = RunCli(words, path);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("Unable to contact slurm controller"), std::string::npos)
            << result.err;
        EXPECT_EQ(listing(), expected) << extra[0];
    }
    EXPECT_EQ(ReadFileBytes(home + "/Queue/Batch File To Process Queue.BAT"), "REM mine\r\n");
    EXPECT_EQ(ReadFileBytes(home + "/Queue/Mine.ini"), "Input_File_Name=mine.pov\r\n");
}

// Checks, for a still image and for frames, that a merge whose background is missing fails with
// its name and the command that renders it, and queues nothing.
TEST(FarmE2e, AMergeWithoutItsBackgroundIsRefusedBeforeAnythingIsQueued) {
    SKIP_WITHOUT_SANDBOX(); // else the submit stops at the sandbox, before the check
    TempFolder temp;
    const std::string home = DemoHome(temp, "home");
    // Without this file the still-image case has no background; the flight case's per-frame
    // backgrounds were never made.
    fs::remove(home + "/Scenes/Arbolith-R0.tga");
    WriteFileBytes(home + "/flight.sce", FlightSceneText(64, 48));
    const std::vector<std::string> path = {"PATH=" + StandInFolder() + ":" + kSystemPath};
    const struct {
        std::string scene;
        std::vector<std::string> extra;
        std::string missing, make;
    } cases[] = {
        {home + "/Scenes/Demo.sce",
         {},
         "Arbolith-R0.tga",
         "arbolith-cli render " + home + "/Scenes/Demo.sce --type 5\n"},
        {home + "/flight.sce",
         {"--frames", "1-2", "--camera-path", "CamPath"},
         "Arbolith-R0-0001.tga",
         "arbolith-cli animate " + home +
             "/flight.sce --camera-path \"CamPath\" --frames 1-2 --type 5\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words = {"--home", home,    "--yes",  "farm",
                                          "submit", c.scene, "--merge"};
        words.insert(words.end(), c.extra.begin(), c.extra.end());
        const CliResult result = RunCli(words, path);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("missing: " + home + "/Scenes/" + c.missing + "\n"),
                  std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find(c.make), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("Cannot Open Terragen Image"), std::string::npos);
        // DemoHome's seeding leaves Queue empty, so anything in it came from the submit.
        EXPECT_TRUE(fs::is_empty(home + "/Queue")) << "nothing queued or submitted";
    }
}

// With no sbatch on PATH, the submit fails before it creates Queue/farm.
TEST(FarmE2e, WithoutSbatchNothingIsWritten) {
    TempFolder temp;
    const std::string home = temp.File("home");
    fs::create_directories(home);
    WriteFileBytes(home + "/flight.sce", FlightSceneText(64, 48));
    const CliResult result =
        RunCli({"--home", home, "farm", "submit", home + "/flight.sce"}, {"PATH=/nonexistent"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("sbatch was not found"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(home + "/Queue/farm"));
    EXPECT_EQ(
        RunCli({"--home", home, "farm", "submit", home + "/flight.sce", "--frames", "2"}).exitCode,
        2);
    EXPECT_EQ(RunCli({"--home", home, "farm", "launch", "x"}).exitCode, 2);
}

} // namespace
} // namespace arbolith::testing

// A custom main is needed to register SlurmCluster; AddGlobalTestEnvironment takes ownership of
// the object made with new.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new arbolith::testing::SlurmCluster);
    return RUN_ALL_TESTS();
}
