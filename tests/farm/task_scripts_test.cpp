/*
 * Tests the bash scripts the farm writes for sbatch. The task script picks a task by
 * SLURM_ARRAY_TASK_ID, and the finish script runs its commands in order. Both are run with
 * RunScript from folders whose names hold quotes and command substitutions, which shows that
 * ShellQuote keeps every path inert. Each script leaves an exit file and a log, which the tests
 * read back.
 */
#include "farm/farm_job.h"
#include "farm/task_scripts.h"
#include "test_files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace arbolith::testing {
namespace {

// Runs a script with bash as sbatch would, with the given array task id; its exit status.
int RunScript(const std::string& script, const std::string& taskId) {
    // The variable is set only for a non-empty id, so "" tests a run where it is missing. A failed
    // exec exits 127, and a run killed by a signal gives -1.
    const pid_t child = ::fork();
    if (child == 0) {
        if (!taskId.empty()) ::setenv("SLURM_ARRAY_TASK_ID", taskId.c_str(), 1);
        ::execl("/bin/bash", "bash", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TaskScripts, QuotingKeepsEveryWordAWord) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "'plain'"},
        {"two words", "'two words'"},
        {"it's", "'it'\\''s'"},
        {"$(rm -rf x)`y`", "'$(rm -rf x)`y`'"},
        {"", "''"}};
    for (const auto& [text, quoted] : cases) EXPECT_EQ(ShellQuote(text), quoted);
}

// Paths that would run commands if the shell read them as code.
class TaskScriptRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both forms of command substitution are in the root's name. If the shell ever ran them,
        // Injected would find INJECTED in the scenes folder, the temp folder or the test's working
        // folder.
        root = temp.File("it's $(touch INJECTED) `touch INJECTED` dir");
        scenes = root + "/Scenes";
        job.Folder = root + "/Queue/farm/j 1";
        fs::create_directories(scenes);
        fs::create_directories(job.Folder);
    }
    bool Injected() const {
        return fs::exists(scenes + "/INJECTED") || fs::exists(temp.File("INJECTED")) ||
               fs::exists("INJECTED");
    }
    TempFolder temp;
    std::string root, scenes;
    FarmJob job;
};

TEST_F(TaskScriptRun, EachTaskRunsItsCommandInTheScenesFolderAndLeavesItsExitStatus) {
    job.Tasks = {{"a.ini", scenes + "/a 'x'.tga", "", 0, 0},
                 {"b.ini", scenes + "/b.tga", "", 0, 0},
                 {"c.ini", scenes + "/c.tga", "", 0, 0}};
    const std::vector<std::vector<std::string>> commands = {
        {"/bin/sh", "-c", "echo pixels > \"$0\"", "a 'x'.tga"}, // relative: runs in Scenes
        {"/bin/sh", "-c", "echo 'Parse Error: boom' >&2; exit 1"},
        {"/bin/true"}}; // ends well but leaves no image
    const std::string script = job.Folder + "/render-task.sh";
    ASSERT_EQ(WriteScript(script, TaskScriptText(job, commands, scenes)), 0);
    EXPECT_TRUE((fs::status(script).permissions() & fs::perms::owner_exec) != fs::perms::none);

    // Task 2 exits 0 but is still expected to give 1, because it left no output image.
    const std::vector<int> expected = {0, 1, 1};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(RunScript(script, std::to_string(i)), expected[i]) << "task " << i;
        EXPECT_EQ(ReadExitFile(TaskExitFile(job, i)), expected[i]) << "task " << i;
    }
    EXPECT_TRUE(fs::exists(scenes + "/a 'x'.tga"));
    // The log of task 1 holds the command's standard error.
    EXPECT_EQ(ReadFileBytes(TaskLogFile(job, 1)), "Parse Error: boom\n");
    // An id past the three tasks and an unset id both make the script exit 2.
    EXPECT_EQ(RunScript(script, "7"), 2); // no such task
    EXPECT_EQ(RunScript(script, ""), 2);
    EXPECT_FALSE(Injected());
}

TEST_F(TaskScriptRun, FinishStopsAtTheFirstFailingCommand) {
    const std::vector<std::vector<std::string>> commands = {
        {"/bin/sh", "-c", "echo joined"},
        {"/bin/sh", "-c", "echo merge failed >&2; exit 3"},
        {"/usr/bin/touch", scenes + "/never"}};
    const std::string script = job.Folder + "/finish.sh";
    ASSERT_EQ(WriteScript(script, FinishScriptText(job, commands, scenes)), 0);
    // The script exits with the status of the first failing command, 3. The log holds the output
    // of every command that ran, and the third command never runs.
    EXPECT_EQ(RunScript(script, ""), 3);
    EXPECT_EQ(ReadExitFile(FinishExitFile(job)), 3);
    EXPECT_EQ(ReadFileBytes(FinishLogFile(job)), "joined\nmerge failed\n");
    EXPECT_FALSE(fs::exists(scenes + "/never"));

    // Writing the script again replaces the old text, and a single succeeding command leaves 0.
    ASSERT_EQ(WriteScript(script, FinishScriptText(job, {commands[0]}, scenes)), 0);
    EXPECT_EQ(RunScript(script, ""), 0);
    EXPECT_EQ(ReadExitFile(FinishExitFile(job)), 0);
    EXPECT_FALSE(Injected());
}

} // namespace
} // namespace arbolith::testing
