/*
 * The fixture builds a three-task job (array job 20, finish job 21, merge on) whose images go to
 * Scenes under a temporary program folder. QueryFarmJob asks the queue through the fake runner and
 * combines the answer with each task's exit file and the cancelled marker. JudgeFarmJob decides
 * the final outcome from exit files, task logs and the images on disk. TailLines, which supplies
 * log excerpts, is tested on its own.
 */
#include "fake_runner.h"
#include "farm/farm_status.h"
#include "test_files.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace arbolith::testing {
namespace {

class FarmStatusTest : public ::testing::Test {
  protected:
    // The program folder is the temporary folder itself, so the merged and task images are
    // expected under its Scenes folder. Each task is a whole pass: empty pass image, rows 0 and 0.
    void SetUp() override {
        job.Folder = temp.File("job");
        job.ProgramFolder = temp.path().string();
        fs::create_directories(job.Folder);
        fs::create_directories(temp.File("Scenes"));
        job.ArrayJob = "20";
        job.FinishJob = "21";
        job.Merge = true;
        for (const std::string pass : {"R1", "R2", "R3"}) {
            job.Tasks.push_back({job.Folder + "/Arbolith-" + pass + ".ini",
                                 temp.File("Scenes/Arbolith-" + pass + ".tga"), "", 0, 0});
        }
    }
    // Writes the exit file that both QueryFarmJob and JudgeFarmJob read for the task at this
    // index.
    void Exit(std::size_t task, const std::string& code) {
        WriteFileBytes(TaskExitFile(job, task), code);
    }

    TempFolder temp;
    FarmJob job;
    FakeRunner runner;
};

TEST_F(FarmStatusTest, ExitFilesWinOverTheQueueAndGoneTasksFailedOrWereCancelled) {
    Exit(0, "0\n");
    Exit(1, "1\n");
    // Tasks 0 and 1 have exit files, "0" and "1", so their states come from those files. Only task
    // 2, which has no exit file, takes its state from the queue line "20_2 RUNNING". The finish
    // job 21 is still pending, so the job is active.
    runner.Answer(FakeRunner::Output("20_2 RUNNING\n21 PENDING\n"));
    FarmStatus status = QueryFarmJob(job, runner);
    ASSERT_TRUE(status.Done()) << status.Error->description;
    EXPECT_EQ(status.Tasks, (std::vector<std::string>{"COMPLETED", "FAILED", "RUNNING"}));
    EXPECT_EQ(status.Finish, "PENDING");
    EXPECT_TRUE(status.Active);

    // Slurm dropped the merge after the failure; task 2 vanished without a result.
    runner.Answer(FakeRunner::Output(""));
    status = QueryFarmJob(job, runner);
    ASSERT_TRUE(status.Done());
    EXPECT_EQ(status.Tasks, (std::vector<std::string>{"COMPLETED", "FAILED", "FAILED"}));
    EXPECT_EQ(status.Finish, "NOT RUN");
    EXPECT_FALSE(status.Active);

    // With the cancelled marker present, the same vanished task and the missing finish job read
    // CANCELLED instead.
    WriteFileBytes(CancelledMarkerFile(job), "cancelled\n");
    runner.Answer(FakeRunner::Output(""));
    status = QueryFarmJob(job, runner);
    ASSERT_TRUE(status.Done());
    EXPECT_EQ(status.Tasks[2], "CANCELLED");
    EXPECT_EQ(status.Finish, "CANCELLED");

    // A failing squeue makes the whole query fail, and the description carries both the exit
    // status and the error text.
    runner.Answer(FakeRunner::Output("", 1, "Unable to contact slurm controller"));
    status = QueryFarmJob(job, runner);
    EXPECT_EQ(status.Status, RunStatus::Failed);
    ASSERT_TRUE(status.Error);
    EXPECT_EQ(status.Error->description,
              "squeue failed (exit status 1): Unable to contact slurm controller");
}

TEST_F(FarmStatusTest, OutcomeNamesFailedTasksWithTheirLogAndNeedsTheMergedImage) {
    // Every task and the merge exit with 0, yet the outcome still depends on the merged image
    // existing.
    for (std::size_t i = 0; i < 3; ++i) Exit(i, "0\n");
    WriteFileBytes(FinishExitFile(job), "0\n");
    FarmOutcome outcome = JudgeFarmJob(job);
    EXPECT_FALSE(outcome.Succeeded); // the merge ended well but left no image
    EXPECT_NE(outcome.Report.find("Missing image: " + temp.File("Scenes/Arbolith-Final.tga")),
              std::string::npos)
        << outcome.Report;

    // Only the image file's presence is needed here, since its contents are not image data.
    WriteFileBytes(temp.File("Scenes/Arbolith-Final.tga"), "image");
    outcome = JudgeFarmJob(job);
    EXPECT_TRUE(outcome.Succeeded) << outcome.Report;
    EXPECT_EQ(outcome.Images, std::vector<std::string>{temp.File("Scenes/Arbolith-Final.tga")});

    // Task 1 now fails and the finish exit file is removed. The report must name the task by index
    // and INI file name, quote the end of its log, and say that the merge did not run.
    Exit(1, "1\n");
    fs::remove(FinishExitFile(job));
    WriteFileBytes(TaskLogFile(job, 1),
                   "line 1\nline 2\nParse Error: Expected 'object'\nRender failed\n");
    outcome = JudgeFarmJob(job);
    EXPECT_FALSE(outcome.Succeeded);
    EXPECT_EQ(outcome.FailedTasks, std::vector<std::size_t>{1});
    EXPECT_NE(outcome.Report.find("Task 1 (Arbolith-R2.ini) failed with exit status 1"),
              std::string::npos)
        << outcome.Report;
    EXPECT_NE(outcome.Report.find("Parse Error: Expected 'object'\nRender failed"),
              std::string::npos);
    EXPECT_NE(outcome.Report.find("The merge did not run."), std::string::npos);

    // Frames are merged one image each; without a merge the task images are the result.
    job.Frames = {2, 3};
    job.Merge = false;
    job.FinishJob.clear();
    Exit(1, "0\n");
    outcome = JudgeFarmJob(job);
    EXPECT_FALSE(outcome.Succeeded); // no task wrote its image
    EXPECT_EQ(outcome.Images.size(), 3u);
    // With merge on and frames set, one Final image is expected per frame, numbered with four
    // digits.
    job.Merge = true;
    EXPECT_EQ(JudgeFarmJob(job).Images,
              (std::vector<std::string>{temp.File("Scenes/Arbolith-Final-0002.tga"),
                                        temp.File("Scenes/Arbolith-Final-0003.tga")}));
}

TEST(FarmTail, LastLinesOfALog) {
    // A trailing newline does not add an empty last line, so the last two lines of "a\nb\nc\n" are
    // "b\nc". A count larger than the number of lines returns all of them, and text of only
    // newlines gives an empty string.
    EXPECT_EQ(TailLines("a\nb\nc\n", 2), "b\nc");
    EXPECT_EQ(TailLines("a\nb\nc", 5), "a\nb\nc");
    EXPECT_EQ(TailLines("\n\n", 2), "");
    EXPECT_EQ(TailLines("only", 1), "only");
}

} // namespace
} // namespace arbolith::testing
