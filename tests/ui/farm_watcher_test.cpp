/*
 * Tests the render window's farm watcher, which follows jobs submitted to a cluster by polling the
 * queue on a timer and reading each task's exit file. Watcher() replaces the watcher's command
 * runner with QueueRunner, so squeue output comes from a list and no other command succeeds. Job()
 * builds a two-pass job folder with array job 30 and, when merging, finish job 31. The tests write
 * exit and log files, call Poll and check the number watched, the timer and the messages. The last
 * test drives the Queue button with the farm option on and off.
 */
#include "ui_fixture.h"

#include "core/paths.h"
#include "core/working_folders.h"
#include "farm/farm_options.h"
#include "render/pov_ini.h"
#include "ui/farm_watcher.h"
#include "ui/frmRender.h"

#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace arbolith::testing {
namespace {

// squeue answers from a list; every other command is refused.
class QueueRunner : public CommandRunner {
  public:
    // Records every program name. squeue exits 0 and hands out the next queued output, or empty
    // output once the list runs out; any other program exits 1 with no output.
    CommandResult Run(const std::string& program, const std::vector<std::string>&) override {
        programs.push_back(program);
        CommandResult result;
        result.started = true;
        result.exitCode = program == "squeue" ? 0 : 1;
        if (program == "squeue" && !queued.empty()) {
            result.out = queued.front();
            queued.pop_front();
        }
        return result;
    }
    std::deque<std::string> queued;
    std::vector<std::string> programs;
};

class FarmWatcherTest : public UiFixture {
  protected:
    // Creates the working folders and opens the render window so its watcher exists, then gives
    // the fake runner to the watcher; runner is kept only as a non-owning pointer for the test to
    // script.
    FarmWatcher& Watcher() {
        CreateWorkingFolders(home.path().string());
        Main().ShowRenderWindow();
        FarmWatcher& watcher = *Main().Render()->Farm();
        auto fake = std::make_unique<QueueRunner>();
        runner = fake.get();
        watcher.runner = std::move(fake);
        return watcher;
    }
    // Builds tasks R1 and R2, each with an .ini in the job folder and a .tga in Scenes; FinishJob
    // is empty when nothing is merged.
    FarmJob Job(bool merge) {
        FarmJob job;
        job.Folder = home.File("Queue/farm/j");
        job.ProgramFolder = home.path().string();
        job.ArrayJob = "30";
        job.FinishJob = merge ? "31" : "";
        job.Merge = merge;
        fs::create_directories(job.Folder);
        fs::create_directories(home.File("Scenes"));
        for (const std::string pass : {"R1", "R2"}) {
            job.Tasks.push_back({job.Folder + "/Arbolith-" + pass + ".ini",
                                 home.File("Scenes/Arbolith-" + pass + ".tga"), "", 0, 0});
        }
        return job;
    }
    QueueRunner* runner = nullptr;
};

TEST_F(FarmWatcherTest, OffersTheMergedImageOnceTheJobsHaveLeftTheQueue) {
    FarmWatcher& watcher = Watcher();
    const FarmJob job = Job(true);
    watcher.Watch(job);
    EXPECT_TRUE(watcher.timer->isActive()); // polled by the timer, never waited for
    // The first poll sees jobs 30 and 31 still queued and only task 0 finished, so the job stays
    // watched and nothing is shown.
    runner->queued = {"30_1 RUNNING\n31 PENDING\n", ""};
    WriteFileBytes(TaskExitFile(job, 0), "0\n");
    watcher.Poll();
    EXPECT_EQ(watcher.Watching(), 1u);
    EXPECT_TRUE(ui.calls.empty());

    // With every exit file and the final image written, the next poll gets empty squeue output,
    // drops the job and stops the timer. It then asks, with the queued No, about the merged image.
    WriteFileBytes(TaskExitFile(job, 1), "0\n");
    WriteFileBytes(FinishExitFile(job), "0\n");
    WriteFileBytes(home.File("Scenes/Arbolith-Final.tga"), "image");
    ui.answers.push_back(Answer::No);
    watcher.Poll();
    EXPECT_EQ(watcher.Watching(), 0u);
    EXPECT_FALSE(watcher.timer->isActive());
    ASSERT_FALSE(ui.calls.empty());
    EXPECT_EQ(ui.calls.back().kind, "ask");
    EXPECT_EQ(ui.calls.back().text, "The cluster has finished rendering job 30:\r" +
                                        home.File("Scenes/Arbolith-Final.tga") +
                                        "\r\rDo you want to see the image?");
}

// The runner has no queued output here, so the first poll sees an empty queue. Task 1's exit
// status 1 produces one message naming the task and its .ini, quoting its log lines joined by \r
// and saying that the merge did not run.
TEST_F(FarmWatcherTest, ShowsTheFailedTaskWithPovRayErrorLines) {
    FarmWatcher& watcher = Watcher();
    const FarmJob job = Job(true);
    WriteFileBytes(TaskExitFile(job, 0), "0\n");
    WriteFileBytes(TaskExitFile(job, 1), "1\n");
    WriteFileBytes(TaskLogFile(job, 1), "Parse Error: No matching } in {\nRender failed\n");
    watcher.Watch(job);
    watcher.Poll();
    const auto messages = ui.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "The cluster could not render job 30.\r\rTask 1 (Arbolith-R2.ini) failed "
              "with exit status 1:\rParse Error: No matching } in {\rRender failed\r"
              "The merge did not run.");
    EXPECT_EQ(ui.calls.back().icon, MessageIcon::Exclamation);
}

TEST_F(FarmWatcherTest, SendAllToQueueSubmitsOnlyWhenTheOptionIsOn) {
    FarmWatcher& watcher = Watcher();
    // Without sbatch the queued files stay where a local run can render them.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", "/nonexistent", 1);
    FarmOptions options;
    options.Enabled = true;
    SaveFarmOptions(settings, options);
    Find<QPushButton>(Main().Render(), "QueueButton")->click();
    ::setenv("PATH", path.c_str(), 1);
    const auto messages = ui.Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().rfind("sbatch was not found", 0), 0u) << messages.back();
    // The queued .ini for the whole scene still exists for a local run, and no job is watched.
    scene.CurrentRenderType = RenderType::WholeScene;
    EXPECT_TRUE(fs::exists(IniFilePath(scene, true, -1)));
    EXPECT_EQ(watcher.Watching(), 0u);

    options.Enabled = false;
    SaveFarmOptions(settings, options);
    ui.calls.clear();
    // With the farm off, the Queue button asks to clear the queue first. No message mentions
    // sbatch, and the runner is never called.
    ui.answers.push_back(Answer::Ok); // clear the queue first
    Find<QPushButton>(Main().Render(), "QueueButton")->click();
    for (const auto& message : ui.Messages()) EXPECT_EQ(message.find("sbatch"), std::string::npos);
    EXPECT_TRUE(runner->programs.empty());
}

} // namespace
} // namespace arbolith::testing
