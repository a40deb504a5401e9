/*
 * Covers the farm job record and its exit files. WriteFarmJob writes a sectioned key=value text
 * with CRLF line endings, and ReadFarmJob parses it back. FindFarmJob searches a home folder for
 * the record whose array or finish job id matches. Malformed records must fail with an exact
 * description and with the module and file set. ReadExitFile turns a task's exit file into a
 * status, or -1.
 */
#include "farm/farm_job.h"
#include "test_files.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace arbolith::testing {
namespace {

// The first task is a band (rows 1 to 64) with the pass image it belongs to. The second is a whole
// pass, with an empty pass image and zero rows. The scene path contains '=' to show that a value
// holding that character survives the round trip.
FarmJob SampleJob(const std::string& folder) {
    FarmJob job;
    job.Folder = folder;
    job.ArrayJob = "41";
    job.FinishJob = "42";
    job.ProgramFolder = "/data/Arbolith home";
    job.Scene = "/data/valley=1.sce";
    job.PassName = "Arbolith_20260101-120000";
    job.Merge = true;
    job.Frames = {2, 3, 9};
    job.Tasks = {
        {"/q/Arbolith-R1-band1.ini", "/s/Arbolith-R1-band1.tga", "/s/Arbolith-R1.tga", 1, 64},
        {"/q/Arbolith-R2.ini", "/s/Arbolith-R2.tga", "", 0, 0}};
    return job;
}

TEST(FarmJob, RecordReadsBackAsWrittenAndIsFoundByEitherJobId) {
    TempFolder home;
    // The job folder sits two levels below Queue, yet FindFarmJob is given only the home folder
    // and must still reach it.
    const std::string folder = home.File("Queue/farm/20260101-120000");
    fs::create_directories(folder);
    const FarmJob job = SampleJob(folder);
    const RunOutcome written = WriteFarmJob(job);
    ASSERT_TRUE(written.Done()) << written.Error->description;
    const std::string text = ReadFileBytes(FarmJobFile(folder));
    // The record opens with the [Job] section, and ArrayJob is its first key, ahead of FinishJob.
    EXPECT_EQ(text.substr(0, 24), "[Job]\r\nArrayJob=41\r\nFini");
    EXPECT_NE(text.find("Scene=/data/valley=1.sce\r\n"), std::string::npos);

    const FarmJobRead record = ReadFarmJob(folder);
    ASSERT_TRUE(record.Done()) << record.Error->description;
    const FarmJob& read = record.Job;
    EXPECT_EQ(read.ArrayJob, "41");
    EXPECT_EQ(read.FinishJob, "42");
    EXPECT_EQ(read.ProgramFolder, job.ProgramFolder);
    EXPECT_EQ(read.Scene, job.Scene);
    EXPECT_EQ(read.PassName, job.PassName);
    EXPECT_TRUE(read.Merge);
    EXPECT_EQ(read.Frames, job.Frames);
    ASSERT_EQ(read.Tasks.size(), 2u);
    EXPECT_EQ(read.Tasks[0].PassImage, "/s/Arbolith-R1.tga");
    EXPECT_EQ(read.Tasks[0].LastRow, 64);
    EXPECT_EQ(read.Tasks[1].Ini, "/q/Arbolith-R2.ini");
    // HasBands is expected to be true for this job, whose first task carries a pass image and rows
    // 1 to 64.
    EXPECT_TRUE(read.HasBands());

    for (const std::string id : {"41", "42"}) {
        FarmJob found;
        ASSERT_TRUE(FindFarmJob(home.path().string(), id, found)) << id;
        EXPECT_EQ(found.Folder, folder);
    }
    FarmJob none;
    // "4" is a prefix of both ids but finds nothing, so only a whole id matches.
    EXPECT_FALSE(FindFarmJob(home.path().string(), "4", none));
}

TEST(FarmJob, MalformedRecordsAreRefused) {
    TempFolder home;
    const std::string folder = home.path().string();
    const std::string file = FarmJobFile(folder);
    // Each pair is the file's full text and the exact error description expected for it.
    const std::vector<std::pair<std::string, std::string>> broken = {
        {"", "No job in " + file},                        // no job at all
        {"[Job]\r\nArrayJob=7\r\n", "No job in " + file}, // no task
        {"[Job]\r\nArrayJob=7\r\nColour=red\r\n[Task]\r\nIni=a\r\nImage=b\r\n",
         "Unreadable line \"Colour=red\" in " + file}, // unknown key
        {"[Job]\r\nArrayJob=7\r\n[Task]\r\nIni=a\r\nImage=b\r\nFirstRow=x\r\n",
         "Unreadable line \"FirstRow=x\" in " + file}, // not a number
        {"[Job]\r\nArrayJob=7\r\nFrames=1,,2\r\n[Task]\r\nIni=a\r\nImage=b\r\n",
         "Unreadable line \"Frames=1,,2\" in " + file}, // bad frame list
        {"Ini=a\r\n[Job]\r\nArrayJob=7\r\n[Task]\r\nImage=b\r\n",
         "Unreadable line \"Ini=a\" in " + file}, // a task key before any task
    };
    // The same file is overwritten for each case, so no earlier case can affect a later one.
    for (const auto& [text, description] : broken) {
        WriteFileBytes(file, text);
        const FarmJobRead read = ReadFarmJob(folder);
        EXPECT_EQ(read.Status, RunStatus::Failed) << text;
        ASSERT_TRUE(read.Error) << text;
        EXPECT_EQ(read.Error->description, description);
        EXPECT_EQ(read.Error->module, "ReadFarmJob");
        EXPECT_EQ(read.Error->file, file);
    }
}

TEST(FarmJob, ExitFilesHoldOneStatus) {
    TempFolder temp;
    const std::string path = temp.File("task-0.exit");
    EXPECT_EQ(ReadExitFile(path), -1); // not there yet
    // Only a non-negative integer is accepted, with a trailing newline allowed. Empty text, a
    // non-number and a negative value all read as -1, the same as a missing file.
    const std::vector<std::pair<std::string, int>> cases = {{"0\n", 0}, {"1\n", 1},  {"137\n", 137},
                                                            {"", -1},   {"x\n", -1}, {"-3\n", -1}};
    for (const auto& [text, code] : cases) {
        WriteFileBytes(path, text);
        EXPECT_EQ(ReadExitFile(path), code) << text;
    }
}

} // namespace
} // namespace arbolith::testing
