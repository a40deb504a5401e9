/*
 * Runs programs for the tests and searches PATH for tools. RunProgram forks and sends the child's
 * stdout and stderr to files in a temporary folder. After waiting for the child, it reads both
 * files back, so output of any size is captured without pipes. FindTool performs the PATH lookup
 * that execvp would, so a test can skip when a tool is absent.
 */
#include "run_program.h"

#include "test_files.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace arbolith::testing {

ProgramResult RunProgram(const std::vector<std::string>& words,
                         const std::vector<std::string>& env) {
    ProgramResult result;
    if (words.empty()) return result;
    TempFolder temp;
    const std::string outPath = temp.File("out.txt");
    const std::string errPath = temp.File("err.txt");
    // execvp needs non-const char pointers, so they are taken from copies of the words rather than
    // from the caller's strings.
    std::vector<std::string> copies = words;
    std::vector<char*> argv;
    for (auto& word : copies) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only the child opens the files and redirects its standard streams; the parent's own
        // streams are left alone.
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Input comes from /dev/null, so a program that reads stdin sees end of file instead of
        // waiting.
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::dup2(in, STDIN_FILENO);
        // An entry "NAME=value" sets a variable, and a bare "NAME" removes it; tests use the
        // second form to drop DISPLAY and similar variables.
        for (const auto& entry : env) {
            if (const auto equals = entry.find('='); equals != std::string::npos) {
                ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
            } else {
                ::unsetenv(entry.c_str());
            }
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    // If fork fails, the default result is returned without waiting on any child.
    if (pid < 0) return result;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal has no exit status and is reported as -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadFileBytes(outPath);
    result.err = ReadFileBytes(errPath);
    return result;
}

std::string FindTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    // Without PATH, the search falls back to /usr/bin and /bin.
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // Using <= also visits the segment after the last colon; an empty segment, as in "a::b", gives
    // a path relative to the working directory.
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return "";
}

} // namespace arbolith::testing
