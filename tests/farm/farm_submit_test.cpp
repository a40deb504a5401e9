#include "core/scene_defaults.h"
#include "fake_runner.h"
#include "farm/farm_submit.h"
#include "render/pov_launcher.h"
#include "render/render_limits.h"
#include "test_files.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace arbolith::testing {
namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A program folder (under /tmp, as every temporary folder here) with two queued pass INI files.
class FarmSubmitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ApplyStartupDefaults(scene, temp.path().string());
        fs::create_directories(temp.File("Queue"));
        fs::create_directories(temp.File("Scenes"));
        for (const std::string pass : {"R1", "R2"}) {
            const std::string ini = temp.File("Queue/Arbolith-" + pass + ".ini");
            WriteFileBytes(ini, "Height = 100\r\nStart_Row = 0\r\nEnd_Row = 1\r\nOutput_File_Name=" +
                                    temp.File("Scenes/Arbolith-" + pass + ".tga") + "\r\n");
            request.QueuedInis.push_back(ini);
        }
        request.SceneFile = temp.File("Scenes/valley.sce");
        request.CliProgram = "/opt/arbolith/bin/arbolith-cli";
        settings.Set("Options", "POV-Path", "/usr/bin/povray");
        SetSandboxEnabled(settings, false); // the sandbox has its own tests
        SetRenderLimits(settings, RenderLimits{0, 0, 0}); // and so have the limits
    }
    TempFolder temp;
    SceneState scene;
    MemorySettingsStore settings;
    FarmRequest request;
    FakeRunner runner;
};

TEST_F(FarmSubmitTest, QueuedFilesBecomeOneArrayAndAMergeAfterIt) {
    request.Merge = true;
    request.Bands = 2;
    runner.Answer(FakeRunner::Output("n1\n")); // sinfo: one node, so /tmp will do
    runner.Answer(FakeRunner::Output("70\n"));
    runner.Answer(FakeRunner::Output("71;cluster\n"));
    const FarmSubmission submission = SubmitFarmJob(scene, request, settings, runner);
    ASSERT_TRUE(submission.Submitted) << submission.Error;
    const FarmJob& job = submission.Job;
    EXPECT_EQ(job.ArrayJob, "70");
    EXPECT_EQ(job.FinishJob, "71");
    ASSERT_EQ(job.Tasks.size(), 4u); // two passes of 100 rows: blocks 1-64 and 65-100
    EXPECT_EQ(job.Tasks[1].FirstRow, 65);
    EXPECT_EQ(job.Tasks[1].LastRow, 100);
    EXPECT_EQ(job.Tasks[1].Image, temp.File("Scenes/Arbolith-R1-band2.tga"));
    EXPECT_EQ(job.Tasks[1].PassImage, temp.File("Scenes/Arbolith-R1.tga"));
    EXPECT_TRUE(Contains(ReadFileBytes(job.Tasks[1].Ini), "Start_Row = 65\r\nEnd_Row = 1\r\n"));
    for (const auto& ini : request.QueuedInis) EXPECT_FALSE(fs::exists(ini)) << "left in the queue";
    EXPECT_TRUE(fs::exists(job.Folder + "/Arbolith-R2.ini"));

    ASSERT_EQ(runner.calls.size(), 3u);
    EXPECT_EQ(runner.calls[0][0], "sinfo");
    EXPECT_EQ(runner.calls[1][0], "sbatch");
    EXPECT_EQ(runner.calls[1].back(), job.Folder + "/render-task.sh");
    EXPECT_NE(std::find(runner.calls[1].begin(), runner.calls[1].end(), "--array=0-3"), runner.calls[1].end());
    EXPECT_NE(std::find(runner.calls[2].begin(), runner.calls[2].end(), "--dependency=afterok:70"),
              runner.calls[2].end());
    const std::string task = ReadFileBytes(job.Folder + "/render-task.sh");
    EXPECT_TRUE(Contains(task, "set -- '/usr/bin/povray' '" + job.Tasks[3].Ini + "' '-D'")) << task;
    const std::string finish = ReadFileBytes(job.Folder + "/finish.sh");
    EXPECT_TRUE(Contains(finish, "'farm' 'join' '" + job.Folder + "'")) << finish;
    EXPECT_TRUE(Contains(finish, "'merge' '" + request.SceneFile + "'")) << finish;

    FarmJob read;
    std::string error;
    ASSERT_TRUE(ReadFarmJob(job.Folder, read, error)) << error;
    EXPECT_EQ(read.Tasks.size(), 4u);
}

TEST_F(FarmSubmitTest, RefusalsLeaveNothingRunning) {
    // A program folder under /tmp on a cluster of two nodes: nothing is written or submitted.
    runner.Answer(FakeRunner::Output("n1\nn2\n"));
    FarmSubmission submission = SubmitFarmJob(scene, request, settings, runner);
    EXPECT_FALSE(submission.Submitted);
    EXPECT_TRUE(Contains(submission.Error, "under /tmp")) << submission.Error;
    EXPECT_TRUE(fs::exists(request.QueuedInis[0]));
    EXPECT_EQ(runner.calls.size(), 1u);

    // The merge is refused after the array was taken: the array is cancelled again.
    request.Merge = true;
    runner.Answer(FakeRunner::Output("n1\n"));
    runner.Answer(FakeRunner::Output("80\n"));
    runner.Answer(FakeRunner::Output("", 1, "sbatch: error: Batch job submission failed: Invalid dependency\n"));
    submission = SubmitFarmJob(scene, request, settings, runner);
    EXPECT_FALSE(submission.Submitted);
    EXPECT_TRUE(Contains(submission.Error, "Invalid dependency")) << submission.Error;
    EXPECT_EQ(runner.calls.back(), (std::vector<std::string>{"scancel", "80"}));
    // The INI files are back in the local queue and no job folder is left behind.
    for (const auto& ini : request.QueuedInis) EXPECT_TRUE(fs::exists(ini)) << ini;
    EXPECT_TRUE(fs::is_empty(temp.File("Queue/farm")));

    request.QueuedInis = {};
    EXPECT_FALSE(SubmitFarmJob(scene, request, settings, runner).Submitted);
}

TEST_F(FarmSubmitTest, FramesAreMergedPerRunOfConsecutiveFrames) {
    request.Merge = true;
    request.Frames = {2, 3, 7};
    request.Bands = 3; // ignored for frames
    request.QueuedInis.push_back(temp.File("Queue/Arbolith-R3.ini"));
    WriteFileBytes(request.QueuedInis.back(), "Output_File_Name=" + temp.File("Scenes/Arbolith-R3.tga") + "\r\n");
    runner.Answer(FakeRunner::Output("n1\n"));
    runner.Answer(FakeRunner::Output("90\n"));
    runner.Answer(FakeRunner::Output("91\n"));
    const FarmSubmission submission = SubmitFarmJob(scene, request, settings, runner);
    ASSERT_TRUE(submission.Submitted) << submission.Error;
    EXPECT_EQ(submission.Job.Tasks.size(), 3u);
    const std::string finish = ReadFileBytes(submission.Job.Folder + "/finish.sh");
    EXPECT_TRUE(Contains(finish, "'--frames' '2-3'")) << finish;
    EXPECT_TRUE(Contains(finish, "'--frames' '7-7'")) << finish;
    EXPECT_FALSE(Contains(finish, "'join'"));
}

} // namespace
} // namespace arbolith::testing
