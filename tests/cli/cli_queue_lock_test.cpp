// One process at a time renders the queue: a second run-queue stops and names the first, or
// with --wait waits for it, and every pass is rendered once.

#include "cli_runner.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace arbolith::testing {
namespace {

// A program folder whose POV-Ray is a stand-in that notes each INI file it renders, says that
// it has started and takes a while.
struct SlowQueue {
    TempFolder home;
    std::string folder = home.path().string();
    std::string log = home.File("rendered.txt");
    std::string started = home.File("started");

    SlowQueue() {
        const std::string povray = home.File("povray");
        WriteFileBytes(povray,
                       "#!/bin/sh\necho \"$1\" >> " + log + "\ntouch " + started + "\nsleep 1\n");
        fs::permissions(povray, fs::perms::owner_all);
        WriteFileBytes(folder + "/arbolith-cli.conf",
                       "[Options]\nSandbox=0\nPOV-Path=" + povray + "\n");
        fs::create_directories(folder + "/Queue");
        for (const char* name : {"a.ini", "b.ini"})
            WriteFileBytes(folder + "/Queue/" + name, "Input_File_Name=x.pov\r\n");
    }
    void WaitUntilStarted() const {
        for (int i = 0; i < 200 && !fs::exists(started); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The INI files the stand-in rendered, by name, sorted.
    std::vector<std::string> Rendered() const {
        std::istringstream lines(ReadFileBytes(log));
        std::vector<std::string> names;
        for (std::string line; std::getline(lines, line);)
            names.push_back(fs::path(line).filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST(CliQueueLock, ASecondRunQueueStopsOrWaitsAndEveryPassRendersOnce) {
    for (const bool wait : {false, true}) {
        SCOPED_TRACE(wait ? "--wait" : "no --wait");
        SlowQueue queue;
        CliResult first;
        std::thread running([&] {
            first = RunCli({"--home", queue.folder, "run-queue", "--jobs", "1"});
        });
        queue.WaitUntilStarted();
        std::vector<std::string> words = {"--home", queue.folder, "run-queue", "--jobs", "1"};
        if (wait) words.push_back("--wait");
        const CliResult second = RunCli(words);
        running.join();

        EXPECT_EQ(first.exitCode, 0) << first.err;
        EXPECT_EQ(first.out, "rendered a.ini\nrendered b.ini\n");
        EXPECT_NE(second.err.find("The queue is in use by process "), std::string::npos)
            << second.err;
        EXPECT_NE(second.err.find("(arbolith-cli run-queue)"), std::string::npos);
        if (wait) {
            EXPECT_NE(second.err.find("waiting for it to finish"), std::string::npos);
            EXPECT_EQ(second.exitCode, 0) << second.err;
        } else {
            EXPECT_NE(second.err.find("add --wait to wait for it"), std::string::npos);
            EXPECT_EQ(second.exitCode, 1);
        }
        EXPECT_TRUE(second.out.empty()) << second.out;
        EXPECT_EQ(queue.Rendered(), (std::vector<std::string>{"a.ini", "b.ini"}));
        EXPECT_TRUE(fs::exists(queue.folder + "/Queue/done/a.ini"));
    }
}

} // namespace
} // namespace arbolith::testing
