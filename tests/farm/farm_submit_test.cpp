/*
 * The fixture sets up a program folder in a temporary folder, queues two pass INI files with their
 * scripts, and configures the settings with a POV-Ray path, the sandbox off and the limits at
 * zero. SubmitFarmJob consumes the fake runner's answers in call order: sinfo for the node count,
 * sbatch for the task array, then sbatch for the merge job when Merge is set. The tests check the
 * split into row bands and the renaming of INI files, scripts and images to the job's own pass
 * name. They also check the generated shell scripts, the undoing of everything when a submit is
 * refused, the separation of two submits, and grouping of frames for merging.
 */
#include "core/scene_defaults.h"
#include "fake_runner.h"
#include "farm/farm_submit.h"
#include "render/pov_launcher.h"
#include "render/render_limits.h"
#include "test_files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>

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
        // The temporary folder is the program folder, so Queue and Scenes sit under /tmp, which
        // matters for the node-count check in the refusal test.
        ApplyStartupDefaults(scene, temp.path().string());
        fs::create_directories(temp.File("Queue"));
        fs::create_directories(temp.File("Scenes"));
        QueuePasses();
        request.SceneFile = temp.File("Scenes/valley.sce");
        request.CliProgram = "/opt/arbolith/bin/arbolith-cli";
        settings.Set("Options", "POV-Path", "/usr/bin/povray");
        SetSandboxEnabled(settings, false);               // the sandbox has its own tests
        SetRenderLimits(settings, RenderLimits{0, 0, 0}); // and so have the limits
    }
    // Send All To Queue's files: an INI file in the queue and its script in Scenes per pass.
    void QueuePasses() {
        request.QueuedInis.clear();
        for (const std::string pass : {"R1", "R2"}) {
            const std::string ini = temp.File("Queue/Arbolith-" + pass + ".ini");
            WriteFileBytes(ini, IniText(pass));
            WriteFileBytes(temp.File("Scenes/Arbolith-" + pass + ".pov"), "// " + pass + "\n");
            request.QueuedInis.push_back(ini);
        }
    }
    // Height 100 is what the band split works from, and the input and output names tie each INI
    // file to its own script and image.
    std::string IniText(const std::string& pass) const {
        return "Height = 100\r\nStart_Row = 0\r\nEnd_Row = 1\r\nInput_File_Name=" +
               temp.File("Scenes/Arbolith-" + pass + ".pov") +
               "\r\nOutput_File_Name=" + temp.File("Scenes/Arbolith-" + pass + ".tga") + "\r\n";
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
    // Answers are taken in call order. "70" is the array job's id. For the merge job, only the
    // part before ';' in "71;cluster" is kept as its id.
    runner.Answer(FakeRunner::Output("n1\n")); // sinfo: one node, so /tmp will do
    runner.Answer(FakeRunner::Output("70\n"));
    runner.Answer(FakeRunner::Output("71;cluster\n"));
    const FarmSubmission submission = SubmitFarmJob(scene, request, settings, runner);
    ASSERT_TRUE(submission.Done()) << submission.Error->description;
    const FarmJob& job = submission.Job;
    EXPECT_EQ(job.ArrayJob, "70");
    EXPECT_EQ(job.FinishJob, "71");
    // Tasks are ordered pass by pass and band by band within each pass, so index 1 is R1's second
    // band.
    ASSERT_EQ(job.Tasks.size(), 4u); // two passes of 100 rows: blocks 1-64 and 65-100
    EXPECT_EQ(job.Tasks[1].FirstRow, 65);
    EXPECT_EQ(job.Tasks[1].LastRow, 100);
    // The job's own names: its scripts, INI files and images never meet another job's.
    const std::string name = "Arbolith_" + fs::path(job.Folder).filename().string();
    EXPECT_EQ(job.PassName, name);
    EXPECT_EQ(job.Tasks[1].Image, temp.File("Scenes/" + name + "-R1-band2.tga"));
    EXPECT_EQ(job.Tasks[1].PassImage, temp.File("Scenes/" + name + "-R1.tga"));
    EXPECT_EQ(job.Tasks[1].Ini, job.Folder + "/" + name + "-R1-band2.ini");
    const std::string band = ReadFileBytes(job.Tasks[1].Ini);
    // The band's INI file carries the band's first row, 65, as its Start_Row.
    EXPECT_TRUE(Contains(band, "Start_Row = 65\r\nEnd_Row = 1\r\n")) << band;
    EXPECT_TRUE(
        Contains(band, "Input_File_Name=" + temp.File("Scenes/" + name + "-R1.pov") + "\r\n"))
        << band;
    // The queued script is moved to the job's name with its content unchanged, and the old name is
    // gone.
    EXPECT_EQ(ReadFileBytes(temp.File("Scenes/" + name + "-R1.pov")), "// R1\n");
    EXPECT_FALSE(fs::exists(temp.File("Scenes/Arbolith-R1.pov")));
    // Every queued INI file is taken out of the queue by the submit.
    for (const auto& ini : request.QueuedInis) EXPECT_FALSE(fs::exists(ini)) << "left in the queue";
    EXPECT_TRUE(fs::exists(job.Folder + "/" + name + "-R2.ini"));

    ASSERT_EQ(runner.calls.size(), 3u);
    EXPECT_EQ(runner.calls[0][0], "sinfo");
    EXPECT_EQ(runner.calls[1][0], "sbatch");
    // The array job runs render-task.sh from the job folder, and --array=0-3 covers the four band
    // tasks.
    EXPECT_EQ(runner.calls[1].back(), job.Folder + "/render-task.sh");
    EXPECT_NE(std::find(runner.calls[1].begin(), runner.calls[1].end(), "--array=0-3"),
              runner.calls[1].end());
    // The merge job may start only after array job 70 has ended successfully.
    EXPECT_NE(std::find(runner.calls[2].begin(), runner.calls[2].end(), "--dependency=afterok:70"),
              runner.calls[2].end());
    const std::string task = ReadFileBytes(job.Folder + "/render-task.sh");
    // The task script's arguments are shell-quoted one by one: the POV-Ray path from the settings,
    // then a task's INI file.
    EXPECT_TRUE(Contains(task, "set -- '/usr/bin/povray' '" + job.Tasks[3].Ini + "' '-D'")) << task;
    const std::string finish = ReadFileBytes(job.Folder + "/finish.sh");
    // The finish script calls the CLI to join the bands in the job folder and to merge the scene's
    // passes under the job's name.
    EXPECT_TRUE(Contains(finish, "'farm' 'join' '" + job.Folder + "'")) << finish;
    EXPECT_TRUE(Contains(finish, "'merge' '" + request.SceneFile + "' '--passes' '" + name + "'"))
        << finish;

    // The record written during the submit must read back with all four tasks.
    const FarmJobRead read = ReadFarmJob(job.Folder);
    ASSERT_TRUE(read.Done()) << read.Error->description;
    EXPECT_EQ(read.Job.Tasks.size(), 4u);
}

TEST_F(FarmSubmitTest, RefusalsLeaveNothingRunning) {
    // A program folder under /tmp on a cluster of two nodes: nothing is written or submitted.
    runner.Answer(FakeRunner::Output("n1\nn2\n"));
    FarmSubmission submission = SubmitFarmJob(scene, request, settings, runner);
    EXPECT_EQ(submission.Status, RunStatus::Failed);
    ASSERT_TRUE(submission.Error);
    EXPECT_TRUE(Contains(submission.Error->description, "under /tmp"))
        << submission.Error->description;
    EXPECT_TRUE(fs::exists(request.QueuedInis[0]));
    EXPECT_EQ(runner.calls.size(), 1u);

    // The merge is refused after the array was taken: the array is cancelled again.
    request.Merge = true;
    runner.Answer(FakeRunner::Output("n1\n"));
    runner.Answer(FakeRunner::Output("80\n"));
    runner.Answer(FakeRunner::Output(
        "", 1, "sbatch: error: Batch job submission failed: Invalid dependency\n"));
    submission = SubmitFarmJob(scene, request, settings, runner);
    EXPECT_EQ(submission.Status, RunStatus::Failed);
    ASSERT_TRUE(submission.Error);
    EXPECT_TRUE(Contains(submission.Error->description, "Invalid dependency"))
        << submission.Error->description;
    EXPECT_EQ(runner.calls.back(), (std::vector<std::string>{"scancel", "80"}));
    // The INI files and scripts are back as they were queued, and no job folder is left behind.
    for (const std::string pass : {"R1", "R2"}) {
        EXPECT_EQ(ReadFileBytes(temp.File("Queue/Arbolith-" + pass + ".ini")), IniText(pass));
        EXPECT_EQ(ReadFileBytes(temp.File("Scenes/Arbolith-" + pass + ".pov")),
                  "// " + pass + "\n");
    }
    // Queue/farm exists but is empty, and Scenes holds only the two restored scripts, because no
    // image was ever rendered.
    EXPECT_TRUE(fs::is_empty(temp.File("Queue/farm")));
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.File("Scenes")), fs::directory_iterator()),
              2);

    // An empty list of queued INI files is refused.
    request.QueuedInis = {};
    EXPECT_FALSE(SubmitFarmJob(scene, request, settings, runner).Done());
}

// A second submit from the same program folder, in the same second, while the first runs.
TEST_F(FarmSubmitTest, TwoSubmitsKeepApart) {
    // Each round queues the files again, since the previous submit moved them. Merge is off here,
    // so each submit needs only two answers: sinfo and the array id.
    std::vector<FarmJob> jobs;
    for (const std::string id : {"100", "101"}) {
        QueuePasses();
        runner.Answer(FakeRunner::Output("n1\n"));
        runner.Answer(FakeRunner::Output(id + "\n"));
        const FarmSubmission submission = SubmitFarmJob(scene, request, settings, runner);
        ASSERT_TRUE(submission.Done()) << submission.Error->description;
        jobs.push_back(submission.Job);
    }
    EXPECT_NE(jobs[0].Folder, jobs[1].Folder);
    EXPECT_NE(jobs[0].PassName, jobs[1].PassName);
    for (const auto& job : jobs) {
        for (std::size_t i = 0; i < job.Tasks.size(); ++i) {
            // Without bands each pass is a single task, so task 0 is R1 and task 1 is R2.
            const std::string pass = i == 0 ? "-R1" : "-R2";
            EXPECT_EQ(job.Tasks[i].Image, temp.File("Scenes/" + job.PassName + pass + ".tga"));
            EXPECT_TRUE(Contains(ReadFileBytes(job.Tasks[i].Ini),
                                 "Output_File_Name=" + job.Tasks[i].Image + "\r\n"));
            EXPECT_TRUE(fs::exists(temp.File("Scenes/" + job.PassName + pass + ".pov")));
        }
        FarmJob read;
        std::string error;
        // Looking the job up by its own array id must return its own record, not the other
        // submit's.
        ASSERT_TRUE(FindFarmJob(temp.path().string(), job.ArrayJob, read)) << job.ArrayJob;
        EXPECT_EQ(read.PassName, job.PassName);
    }
}

TEST_F(FarmSubmitTest, FramesAreMergedPerRunOfConsecutiveFrames) {
    request.Merge = true;
    // Frames 2 and 3 are consecutive and form one merge run, while 7 stands alone. The job has no
    // bands, so the finish script has no join step.
    request.Frames = {2, 3, 7};
    request.Bands = 3; // ignored for frames
    // A third INI file holding only an output name, with no script, still becomes a third task, so
    // each INI file gives one task.
    request.QueuedInis.push_back(temp.File("Queue/Arbolith-R3.ini"));
    WriteFileBytes(request.QueuedInis.back(),
                   "Output_File_Name=" + temp.File("Scenes/Arbolith-R3.tga") + "\r\n");
    runner.Answer(FakeRunner::Output("n1\n"));
    runner.Answer(FakeRunner::Output("90\n"));
    // A merge job id without a ";cluster" suffix is accepted too.
    runner.Answer(FakeRunner::Output("91\n"));
    const FarmSubmission submission = SubmitFarmJob(scene, request, settings, runner);
    ASSERT_TRUE(submission.Done()) << submission.Error->description;
    EXPECT_EQ(submission.Job.Tasks.size(), 3u);
    const std::string finish = ReadFileBytes(submission.Job.Folder + "/finish.sh");
    EXPECT_TRUE(Contains(finish, "'--frames' '2-3'")) << finish;
    EXPECT_TRUE(Contains(finish, "'--frames' '7-7'")) << finish;
    EXPECT_FALSE(Contains(finish, "'join'"));
}

} // namespace
} // namespace arbolith::testing
