/*
 * Runs the arbolith-cli binary at ARBOLITH_CLI_PATH in a forked child whose standard output and
 * error go to files in a temporary folder, then reads both back after waiting for the child to
 * end. It also builds a scene text with a camera flight for the tests that animate.
 */
#include "cli_runner.h"

#include "test_files.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace arbolith::testing {

CliResult RunCli(const std::vector<std::string>& words, const std::vector<std::string>& extraEnv,
                 long fileSizeLimit) {
    TempFolder temp;
    const std::string outPath = temp.File("out.txt");
    const std::string errPath = temp.File("err.txt");
    // Output goes to files rather than pipes, so the parent can simply wait for the child without
    // having to drain anything while it runs.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        // putenv keeps the pointers it is given; the strings in extraEnv stay alive because the
        // child calls execv right after.
        for (const auto& entry : extraEnv) ::putenv(const_cast<char*>(entry.c_str()));
        // Only a positive limit sets RLIMIT_FSIZE, soft and hard alike, so the default of 0 leaves
        // the child unlimited.
        if (fileSizeLimit > 0) {
            // Ignored, SIGXFSZ turns into a failing write (EFBIG) that the program reports.
            ::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit = {static_cast<rlim_t>(fileSizeLimit),
                                         static_cast<rlim_t>(fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv;
        std::string program = ARBOLITH_CLI_PATH;
        argv.push_back(program.data());
        // execv needs non-const char pointers, so the words are copied into strings whose buffers
        // live until the exec.
        std::vector<std::string> copies = words;
        for (auto& word : copies) argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    CliResult result;
    // A child ended by a signal gives -1, and a failed execv shows up as 127.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadFileBytes(outPath);
    result.err = ReadFileBytes(errPath);
    return result;
}

std::string FlightSceneText(int width, int height) {
    return "ImageWidth= " + std::to_string(width) + "\r\nImageHeight= " + std::to_string(height) +
           "\r\nCameraZoom= 1\r\n"
           "NewTrajectory=1\r\nTrajName=Fly\r\n"
           "NewTrajFrame=1\r\nTJFPosX= 120\r\nTJFPosY= 20\r\nTJFPosZ= 30\r\n"
           "TJFTarX= 128\r\nTJFTarY= 128\r\nTJFSpeed= 1\r\nTJFZoom= 1\r\n"
           "NewTrajFrame=2\r\nTJFPosX= 140\r\nTJFPosY= 40\r\nTJFPosZ= 30\r\n"
           "TJFTarX= 128\r\nTJFTarY= 128\r\nTJFSpeed= 1\r\nTJFZoom= 1\r\n"
           "NewFlightPath=1\r\nFPName=CamPath\r\nNewFPTrajectory=1\r\n"
           "FPTName=Fly\r\nFPTStartPoint= 1\r\nFPTEndPoint= 10\r\n";
}

} // namespace arbolith::testing
