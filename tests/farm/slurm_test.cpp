#include "fake_runner.h"
#include "farm/slurm.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace arbolith::testing {
namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(Slurm, SubmissionsAreArgumentListsWithTheScriptLast) {
    SlurmOptions options;
    options.Partition = "render nodes";
    options.ExtraArguments = {"--time=30", "--mem=2G"};
    const auto array =
        ArraySubmitArguments(4, "/q/farm/j", "/p/Scenes", options, "/q/farm/j/render-task.sh");
    for (const std::string word :
         {"--parsable", "--array=0-3", "--chdir=/p/Scenes", "--partition=render nodes",
          "--output=/q/farm/j/slurm-%A_%a.out"}) {
        EXPECT_NE(std::find(array.begin(), array.end(), word), array.end()) << word;
    }
    EXPECT_EQ(std::vector<std::string>(array.end() - 3, array.end()),
              (std::vector<std::string>{"--time=30", "--mem=2G", "/q/farm/j/render-task.sh"}));

    const auto finish =
        FinishSubmitArguments("123", "/q/farm/j", "/p/Scenes", {}, "/q/farm/j/finish.sh");
    for (const std::string word :
         {"--parsable", "--dependency=afterok:123", "--kill-on-invalid-dep=yes"}) {
        EXPECT_NE(std::find(finish.begin(), finish.end(), word), finish.end()) << word;
    }
    EXPECT_EQ(std::count_if(finish.begin(), finish.end(),
                            [](const std::string& w) { return w.rfind("--partition", 0) == 0; }),
              0);
    EXPECT_EQ(finish.back(), "/q/farm/j/finish.sh");
}

TEST(Slurm, JobIdsOfParsableOutput) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"123\n", "123"}, {"77;cluster2\n", "77"},         {"  9 \n", "9"},
        {"", ""},         {"Submitted batch job 5\n", ""}, {"12a\n", ""}};
    for (const auto& [output, id] : cases) EXPECT_EQ(ParsableJobId(output), id) << output;
}

TEST(Slurm, SubmitSaysWhySlurmCouldNotTakeTheJob) {
    FakeRunner runner;
    std::string error;
    runner.Answer(FakeRunner::Output("31\n"));
    EXPECT_EQ(SubmitJob(runner, {"x.sh"}, error), "31");
    EXPECT_EQ(runner.calls.back(), (std::vector<std::string>{"sbatch", "x.sh"}));

    CommandResult missing;
    missing.startError = "No such file or directory";
    runner.Answer(missing);
    EXPECT_EQ(SubmitJob(runner, {"x.sh"}, error), "");
    EXPECT_TRUE(Contains(error, "slurm-client")) << error;

    runner.Answer(FakeRunner::Output("", 1, "sbatch: error: invalid partition specified: gpu\n"));
    EXPECT_EQ(SubmitJob(runner, {"x.sh"}, error), "");
    EXPECT_TRUE(Contains(error, "refused")) << error;
    EXPECT_TRUE(Contains(error, "invalid partition specified: gpu")) << error;
}

TEST(Slurm, QueueStatesPerTaskAndForgottenJobsAreGone) {
    FakeRunner runner;
    std::map<std::string, std::string> states;
    std::string error;
    runner.Answer(FakeRunner::Output("12_0 RUNNING\n12_1 PENDING\n13 PENDING\n"));
    ASSERT_TRUE(QueuedStates(runner, {"12", "13"}, states, error)) << error;
    EXPECT_EQ(states, (std::map<std::string, std::string>{
                          {"12_0", "RUNNING"}, {"12_1", "PENDING"}, {"13", "PENDING"}}));
    const auto& call = runner.calls.back();
    EXPECT_EQ(call.front(), "squeue");
    EXPECT_NE(std::find(call.begin(), call.end(), "--jobs=12,13"), call.end());
    EXPECT_NE(std::find(call.begin(), call.end(), "--array"), call.end());

    runner.Answer(FakeRunner::Output("", 1, "slurm_load_jobs error: Invalid job id specified\n"));
    ASSERT_TRUE(QueuedStates(runner, {"12"}, states, error));
    EXPECT_TRUE(states.empty());

    runner.Answer(FakeRunner::Output("", 1, "Unable to contact slurm controller\n"));
    EXPECT_FALSE(QueuedStates(runner, {"12"}, states, error));
    EXPECT_TRUE(Contains(error, "Unable to contact")) << error;
}

TEST(Slurm, NodeCountCountsEachNodeOnce) {
    FakeRunner runner;
    std::string error;
    runner.Answer(FakeRunner::Output("n1\nn2\nn1\n"));
    EXPECT_EQ(ClusterNodeCount(runner, "render", error), 2);
    EXPECT_EQ(runner.calls.back().back(), "--partition=render");
    runner.Answer(FakeRunner::Output("", 1, "sinfo: error: no cluster\n"));
    EXPECT_EQ(ClusterNodeCount(runner, "", error), -1);
    EXPECT_TRUE(Contains(error, "no cluster"));
}

} // namespace
} // namespace arbolith::testing
