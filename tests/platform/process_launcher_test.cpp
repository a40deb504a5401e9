/*
 * Checks QtProcessLauncher::Start: the program runs in the given folder and gets each argument
 * whole, with no shell splitting or expansion, and a program that cannot start makes Start return
 * false with an error text.
 */
#include "platform/qt_process_launcher.h"
#include "test_files.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace arbolith {
namespace {

TEST(QtProcessLauncher, StartsWithArgumentsInTheWorkingFolderWithoutAShell) {
    testing::TempFolder folder;
    QtProcessLauncher launcher;
    std::string error;
    // A blank and a shell metacharacter reach the program untouched as one argument.
    ASSERT_TRUE(launcher.Start("/bin/sh", {"-c", "printf '%s' \"$0\" > out.txt", "a b;$(x)"},
                               folder.path().string(), error))
        << error;
    const std::string out = folder.File("out.txt");
    // The file can appear after Start returns, so the test polls up to 200 times at 10 ms, about
    // two seconds.
    for (int i = 0; i < 200 && testing::ReadFileBytes(out).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(testing::ReadFileBytes(out), "a b;$(x)");
}

TEST(QtProcessLauncher, ReportsAProgramThatCannotStart) {
    QtProcessLauncher launcher;
    std::string error;
    EXPECT_FALSE(launcher.Start("/no/such/povray", {}, "/tmp", error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace arbolith
