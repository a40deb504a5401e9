/*
 * Tests QueueRun, which takes the .ini files of a queue folder, in any letter case, and hands them
 * out in name order with at most a given number running. When a run ends, a success is moved into
 * a done subfolder and a failure stays in place. CompletedStills then picks the base names whose
 * four passes all rendered.
 */
#include "render/queue_run.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace arbolith {
namespace {

using testing::TempFolder;
using testing::WriteFileBytes;

// Start.txt is not an ini file and folder.ini is a folder, so only four of the six entries are
// pending.
TEST(QueueRun, StartsInNameOrderAtMostJobsAtATimeAndMovesOnlySuccesses) {
    TempFolder home;
    const std::string queue = home.File("Queue");
    fs::create_directories(queue);
    for (const char* name : {"b-R2.ini", "a-R1.ini", "c.INI", "Start.txt", "d-R3.ini"})
        WriteFileBytes(queue + "/" + name, "x");
    fs::create_directories(queue + "/folder.ini");

    QueueRun run(queue, 2);
    ASSERT_EQ(run.Pending().size(), 4u);
    const std::string first = run.NextToStart();
    const std::string second = run.NextToStart();
    EXPECT_EQ(fs::path(first).filename(), "a-R1.ini");
    EXPECT_EQ(fs::path(second).filename(), "b-R2.ini");
    // An empty string means nothing may start now.
    EXPECT_EQ(run.NextToStart(), "") << "two are running";
    EXPECT_EQ(run.Running(), 2u);

    // Ending the second run frees a slot for c.INI while the first is still running.
    EXPECT_TRUE(run.Ended(second, false));
    const std::string third = run.NextToStart();
    EXPECT_EQ(fs::path(third).filename(), "c.INI");
    EXPECT_TRUE(run.Ended(first, true));
    const std::string fourth = run.NextToStart();
    EXPECT_EQ(run.NextToStart(), "") << "every file has started";
    EXPECT_TRUE(run.Ended(third, true));
    EXPECT_FALSE(run.Finished());
    EXPECT_TRUE(run.Ended(fourth, false));
    EXPECT_TRUE(run.Finished());

    EXPECT_EQ(run.Rendered(), (std::vector<std::string>{"a-R1.ini", "c.INI"}));
    EXPECT_EQ(run.Failed(), (std::vector<std::string>{"b-R2.ini", "d-R3.ini"}));
    for (const char* name : {"done/a-R1.ini", "done/c.INI", "b-R2.ini", "d-R3.ini", "Start.txt"})
        EXPECT_TRUE(fs::exists(queue + "/" + name)) << name;
    for (const char* name : {"a-R1.ini", "c.INI"})
        EXPECT_FALSE(fs::exists(queue + "/" + name)) << name;
}

// The file vanished before its render ended, so a reported success cannot be moved to done. Ended
// returns false and the file counts as failed.
TEST(QueueRun, ASuccessThatCannotMoveCountsAsFailed) {
    TempFolder home;
    const std::string queue = home.File("Queue");
    fs::create_directories(queue);
    WriteFileBytes(queue + "/a.ini", "x");
    QueueRun run(queue, 1);
    const std::string ini = run.NextToStart();
    fs::remove(ini); // gone before its render ended
    EXPECT_FALSE(run.Ended(ini, true));
    EXPECT_EQ(run.Failed(), std::vector<std::string>{"a.ini"});
    EXPECT_TRUE(run.Rendered().empty());
}

// A missing queue folder behaves like an empty one.
TEST(QueueRun, EmptyOrMissingQueueIsFinishedAtOnce) {
    TempFolder home;
    QueueRun run(home.File("Queue"), 4);
    EXPECT_TRUE(run.Finished());
    EXPECT_EQ(run.NextToStart(), "");
}

// Stills are grouped by the name before -R1 to -R4, in any letter case, and need all four passes.
// Other lacks its fourth pass. The Frame files carry a number after the pass, so they are not
// listed.
TEST(QueueRun, CompletedStillsNeedAllFourPasses) {
    const std::vector<std::string> rendered = {
        "Arbolith-R1.ini",   "Arbolith-R3.ini",   "Arbolith-R2.ini",   "Arbolith-R4.ini",
        "Other-R1.ini",      "Other-R2.ini",      "Other-R3.ini", // no false-shadow pass
        "Frame-R1-0012.ini", "Frame-R2-0012.ini", "Frame-R3-0012.ini", "Frame-R4-0012.ini",
        "lower-r1.ini",      "lower-r2.ini",      "lower-R3.INI",      "lower-r4.ini"};
    EXPECT_EQ(CompletedStills(rendered), (std::vector<std::string>{"Arbolith", "lower"}));
    EXPECT_TRUE(CompletedStills({}).empty());
}

} // namespace
} // namespace arbolith
