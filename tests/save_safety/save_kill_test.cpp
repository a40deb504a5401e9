// Every writer, killed with SIGKILL at many points while it writes, leaves either the complete
// previous file or the complete new one; on a full disk it reports the failure and keeps the
// previous file, as it does when a write passes the process's file size limit. The writers run
// in a child process (save_writer_child).

#include "save_writers.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace arbolith::testing {
namespace {

struct ChildResult {
    int exitCode = -1; // -1 when killed
    std::string output;
};

pid_t StartChild(const std::string& writer, const std::string& folder, const std::string& mode,
                 const std::string& outputFile = "/dev/null") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string program = ARBOLITH_SAVE_WRITER_CHILD;
    char* argv[] = {program.data(), const_cast<char*>(writer.c_str()),
                    const_cast<char*>(folder.c_str()), const_cast<char*>(mode.c_str()), nullptr};
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

int WaitExitCode(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunChild(const std::string& writer, const std::string& folder, const std::string& mode) {
    const pid_t pid = StartChild(writer, folder, mode);
    return pid < 0 ? -2 : WaitExitCode(pid);
}

class SaveSafety : public ::testing::TestWithParam<const char*> {
  protected:
    const SaveWriter& Writer() const { return *FindSaveWriter(GetParam()); }
};

TEST_P(SaveSafety, KilledWriteLeavesTheOldOrTheNewFileWhole) {
    TempFolder folder;
    const std::string dir = folder.path().string();
    const std::string path = folder.File(Writer().file);
    // The two complete versions, written the normal way to the same path (a scene file holds
    // its own path).
    ASSERT_EQ(RunChild(GetParam(), dir, "b"), 0);
    const std::string versionB = ReadFileBytes(path);
    ASSERT_EQ(RunChild(GetParam(), dir, "a"), 0);
    const std::string versionA = ReadFileBytes(path);
    ASSERT_FALSE(versionA.empty());
    ASSERT_NE(versionA, versionB);

    // How long one write takes, to spread the kills over several writes.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunChild(GetParam(), dir, "a"), 0);
    const auto once = std::chrono::steady_clock::now() - start;
    const auto span = std::max<std::chrono::nanoseconds>(3 * once, std::chrono::milliseconds(30));

    int sawA = 0, sawB = 0;
    const auto killAfter = [&](std::chrono::nanoseconds delay, int i) {
        const pid_t pid = StartChild(GetParam(), dir, "loop");
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(delay);
        ::kill(pid, SIGKILL);
        ASSERT_EQ(WaitExitCode(pid), -1) << "the writer stopped by itself";
        const std::string now = ReadFileBytes(path);
        ASSERT_TRUE(now == versionA || now == versionB)
            << "after kill " << i << " the file holds " << now.size() << " bytes, neither the "
            << versionA.size() << " of the old version nor the " << versionB.size()
            << " of the new one";
        (now == versionA ? sawA : sawB)++;
    };
    // Kill points step through the span with an odd stride so that they fall at different
    // places of the alternating writes.
    constexpr int kKills = 30;
    for (int i = 0; i < kKills; ++i) {
        killAfter(span * ((i * 17) % kKills) / kKills, i);
        if (HasFatalFailure()) return;
    }
    // On a busy machine a child may start slowly: later kills until both versions were seen,
    // or the kills did not fall during the writes.
    auto delay = span;
    for (int i = kKills; i < kKills + 8 && (sawA == 0 || sawB == 0); ++i, delay *= 2) {
        killAfter(delay, i);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
}

TEST_P(SaveSafety, WriteToAFullDiskIsReportedAndKeepsTheOldFile) {
    TempFolder folder;
    const std::string report = folder.File("report.txt");
    const std::string mountPoint = folder.File("disk");
    std::filesystem::create_directories(mountPoint);
    const pid_t pid = StartChild(GetParam(), mountPoint, "full", report);
    ASSERT_GT(pid, 0);
    const int code = WaitExitCode(pid);
    if (code == 77) GTEST_SKIP() << ReadFileBytes(report);
    EXPECT_EQ(code, 0) << ReadFileBytes(report);
}

TEST_P(SaveSafety, WriteBeyondTheFileSizeLimitIsReportedAndKeepsTheOldFile) {
    TempFolder folder;
    const std::string report = folder.File("report.txt");
    const std::string dir = folder.File("out");
    std::filesystem::create_directories(dir);
    const pid_t pid = StartChild(GetParam(), dir, "limit", report);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitExitCode(pid), 0) << ReadFileBytes(report);
}

INSTANTIATE_TEST_SUITE_P(Writers, SaveSafety,
                         ::testing::Values("scene_save", "library_export", "heightfield_export",
                                           "rock_include", "terragen_export", "merge"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace arbolith::testing
