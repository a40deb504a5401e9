/*
 * Tests the Slurm layer: the sbatch argument lists for the task array and for the finish job,
 * reading job ids from --parsable output, and running sbatch, squeue, sinfo and scancel. Commands
 * run through a FakeRunner, which records each argument list in calls and gives back whichever
 * answer was queued last with Answer. Every failure comes back as a Failed outcome. Its error
 * carries the tool's standard error, with the trailing newline dropped, and names the function
 * that failed in module.
 */
#include "fake_runner.h"
#include "farm/slurm.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace arbolith::testing {
namespace {

TEST(Slurm, SubmissionsAreArgumentListsWithTheScriptLast) {
    SlurmOptions options;
    options.Partition = "render nodes";
    options.ExtraArguments = {"--time=30", "--mem=2G"};
    // The arguments form a list, not a shell string, so the partition "render nodes" stays a
    // single word without quoting.
    const auto array =
        ArraySubmitArguments(4, "/q/farm/j", "/p/Scenes", options, "/q/farm/j/render-task.sh");
    // Array task ids are 0-based, so a count of 4 becomes --array=0-3. In the log name, %A and %a
    // are Slurm's patterns for the array job id and the task index.
    for (const std::string word :
         {"--parsable", "--array=0-3", "--chdir=/p/Scenes", "--partition=render nodes",
          "--output=/q/farm/j/slurm-%A_%a.out"}) {
        EXPECT_NE(std::find(array.begin(), array.end(), word), array.end()) << word;
    }
    // The extra arguments come after the built-in options and just before the script. sbatch
    // passes anything after the script to the script itself, so the script has to be last.
    EXPECT_EQ(std::vector<std::string>(array.end() - 3, array.end()),
              (std::vector<std::string>{"--time=30", "--mem=2G", "/q/farm/j/render-task.sh"}));

    const auto finish =
        FinishSubmitArguments("123", "/q/farm/j", "/p/Scenes", {}, "/q/farm/j/finish.sh");
    for (const std::string word :
         {"--parsable", "--dependency=afterok:123", "--kill-on-invalid-dep=yes"}) {
        EXPECT_NE(std::find(finish.begin(), finish.end(), word), finish.end()) << word;
    }
    // With empty options, no --partition argument is written at all, not even an empty one.
    EXPECT_EQ(std::count_if(finish.begin(), finish.end(),
                            [](const std::string& w) { return w.rfind("--partition", 0) == 0; }),
              0);
    EXPECT_EQ(finish.back(), "/q/farm/j/finish.sh");
}

TEST(Slurm, JobIdsOfParsableOutput) {
    // The id is the text before any ';', with surrounding whitespace trimmed. Anything that is not
    // purely digits, such as the human-readable "Submitted batch job 5", gives an empty id.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"123\n", "123"}, {"77;cluster2\n", "77"},         {"  9 \n", "9"},
        {"", ""},         {"Submitted batch job 5\n", ""}, {"12a\n", ""}};
    for (const auto& [output, id] : cases) EXPECT_EQ(ParsableJobId(output), id) << output;
}

TEST(Slurm, SubmitSaysWhySlurmCouldNotTakeTheJob) {
    FakeRunner runner;
    runner.Answer(FakeRunner::Output("31\n"));
    const SubmittedJob submitted = SubmitJob(runner, {"x.sh"});
    EXPECT_TRUE(submitted.Done());
    EXPECT_EQ(submitted.JobId, "31");
    // The runner receives sbatch followed by the given arguments, so SubmitJob adds the command
    // name itself.
    EXPECT_EQ(runner.calls.back(), (std::vector<std::string>{"sbatch", "x.sh"}));

    CommandResult missing;
    missing.startError = "No such file or directory";
    struct Case {
        CommandResult answer;
        std::string description;
    };
    // The cases cover sbatch that cannot be started, which adds a hint about PATH, a non-zero
    // exit, which quotes standard error, and a success whose output holds no parsable id.
    const std::vector<Case> refusals = {
        {missing, "The cluster refused the job: sbatch could not be started (No such file or "
                  "directory): Slurm's client commands (package slurm-client) must be on PATH"},
        {FakeRunner::Output("", 1, "sbatch: error: invalid partition specified: gpu\n"),
         "The cluster refused the job: sbatch failed (exit status 1): sbatch: error: invalid "
         "partition specified: gpu"},
        {FakeRunner::Output("Submitted batch job 5\n"),
         "sbatch gave no job id: Submitted batch job 5"},
    };
    for (const auto& refusal : refusals) {
        runner.Answer(refusal.answer);
        const SubmittedJob refused = SubmitJob(runner, {"x.sh"});
        EXPECT_EQ(refused.Status, RunStatus::Failed) << refusal.description;
        // A refused submission never carries a job id.
        EXPECT_EQ(refused.JobId, "");
        ASSERT_TRUE(refused.Error);
        EXPECT_EQ(refused.Error->description, refusal.description);
        EXPECT_EQ(refused.Error->module, "SubmitJob");
    }
}

TEST(Slurm, QueueStatesPerTaskAndForgottenJobsAreGone) {
    FakeRunner runner;
    // With --array, squeue lists each array task as jobid_index, so the states map is keyed per
    // task. A plain job keeps its bare id.
    runner.Answer(FakeRunner::Output("12_0 RUNNING\n12_1 PENDING\n13 PENDING\n"));
    const QueuedJobStates queued = QueuedStates(runner, {"12", "13"});
    ASSERT_TRUE(queued.Done()) << queued.Error->description;
    EXPECT_EQ(queued.States, (std::map<std::string, std::string>{
                                 {"12_0", "RUNNING"}, {"12_1", "PENDING"}, {"13", "PENDING"}}));
    const auto& call = runner.calls.back();
    EXPECT_EQ(call.front(), "squeue");
    EXPECT_NE(std::find(call.begin(), call.end(), "--jobs=12,13"), call.end());
    EXPECT_NE(std::find(call.begin(), call.end(), "--array"), call.end());

    // An exit of 1 reporting an invalid job id is taken to mean the jobs have left the queue. It
    // gives Done with no states, while other squeue failures give Failed.
    runner.Answer(FakeRunner::Output("", 1, "slurm_load_jobs error: Invalid job id specified\n"));
    const QueuedJobStates forgotten = QueuedStates(runner, {"12"});
    ASSERT_TRUE(forgotten.Done());
    EXPECT_TRUE(forgotten.States.empty());

    runner.Answer(FakeRunner::Output("", 1, "Unable to contact slurm controller\n"));
    const QueuedJobStates unreachable = QueuedStates(runner, {"12"});
    EXPECT_EQ(unreachable.Status, RunStatus::Failed);
    ASSERT_TRUE(unreachable.Error);
    EXPECT_EQ(unreachable.Error->description,
              "squeue failed (exit status 1): Unable to contact slurm controller");
    EXPECT_EQ(unreachable.Error->module, "QueuedStates");
}

TEST(Slurm, NodeCountCountsEachNodeOnce) {
    FakeRunner runner;
    // n1 appears twice in sinfo's output but is counted once, so the count is 2.
    runner.Answer(FakeRunner::Output("n1\nn2\nn1\n"));
    const ClusterNodes nodes = ClusterNodeCount(runner, "render");
    EXPECT_TRUE(nodes.Done());
    EXPECT_EQ(nodes.Count, 2);
    // The partition is passed as the last argument.
    EXPECT_EQ(runner.calls.back().back(), "--partition=render");
    runner.Answer(FakeRunner::Output("", 1, "sinfo: error: no cluster\n"));
    const ClusterNodes none = ClusterNodeCount(runner, "");
    EXPECT_EQ(none.Status, RunStatus::Failed);
    ASSERT_TRUE(none.Error);
    EXPECT_EQ(none.Error->description, "sinfo failed (exit status 1): sinfo: error: no cluster");
}

TEST(Slurm, CancelSaysWhyScancelRefused) {
    FakeRunner runner;
    runner.Answer(FakeRunner::Output(""));
    // Each job id is a separate argument to scancel.
    EXPECT_TRUE(CancelJobs(runner, {"12", "13"}).Done());
    EXPECT_EQ(runner.calls.back(), (std::vector<std::string>{"scancel", "12", "13"}));
    runner.Answer(FakeRunner::Output("", 1, "scancel: error: Kill job error on job id 12\n"));
    const RunOutcome refused = CancelJobs(runner, {"12"});
    EXPECT_EQ(refused.Status, RunStatus::Failed);
    ASSERT_TRUE(refused.Error);
    EXPECT_EQ(refused.Error->description,
              "scancel failed (exit status 1): scancel: error: Kill job error on job id 12");
    EXPECT_EQ(refused.Error->module, "CancelJobs");
}

} // namespace
} // namespace arbolith::testing
