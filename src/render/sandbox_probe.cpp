/*
 * Probes whether bwrap can start a sandbox. CheckSandbox finds bwrap on PATH and runs an empty
 * sandbox around a program that does nothing, built with the same BubblewrapArguments as a render,
 * collecting bwrap's error output when it fails. The bwrap paths that succeeded are kept in
 * gWorking, shared under gWorkingMutex, while failures are tried again on every call.
 * SandboxRefusal turns a check into the message shown to the user.
 */
#include "render/sandbox_probe.h"

#include "render/pov_launcher.h"
#include "render/pov_sandbox.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace arbolith {

namespace {

// Runs program with the arguments, output discarded and error text collected; the exit status,
// or -1 when it could not be run.
int RunCollectingErrors(const std::string& program, const std::vector<std::string>& arguments,
                        std::string& errorText) {
    int pipeFds[2];
    // The pipe is close-on-exec, so the child keeps only the copy that dup2 puts on its stderr,
    // and the parent's read end never reaches it.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        errorText = std::strerror(errno);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    // posix_spawn takes char*, so the program and arguments are copied into strings that outlive
    // the call. argv[0] is the program path.
    std::vector<std::string> words = arguments;
    std::string programCopy = program;
    std::vector<char*> argv = {programCopy.data()};
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    const int spawnError =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawnError != 0) {
        ::close(pipeFds[0]);
        errorText = std::strerror(spawnError);
        return -1;
    }
    char buffer[1024];
    ssize_t got = 0;
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
        // Reading goes on after about 4096 bytes are kept, so the child never blocks on a full
        // pipe; only the first few kilobytes are stored.
        if (got > 0 && errorText.size() < 4096)
            errorText.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal gives -1, like one that could not be started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string FirstLine(const std::string& text) {
    const std::size_t end = text.find_first_of("\r\n");
    return text.substr(0, end);
}

std::mutex gWorkingMutex;
std::set<std::string> gWorking;

} // namespace

SandboxCheck CheckSandbox() {
    SandboxCheck check;
    check.Bubblewrap = FindProgramOnPath("bwrap");
    if (check.Bubblewrap.empty()) return check;
    {
        // The lock is held only for the lookup and for the insert, not while the probe runs.
        const std::lock_guard<std::mutex> lock(gWorkingMutex);
        if (gWorking.count(check.Bubblewrap) != 0) {
            check.Ready = true;
            return check;
        }
    }
    // The same namespaces and system view as a render, around a program that does nothing.
    SandboxView view;
    view.system = SystemFolders();
    view.dieWithParent = true;
    const std::string nothing = ::access("/bin/true", X_OK) == 0 ? "/bin/true" : "/usr/bin/true";
    std::string errorText;
    const int status =
        RunCollectingErrors(check.Bubblewrap, BubblewrapArguments(view, nothing, {}), errorText);
    if (status == 0) {
        const std::lock_guard<std::mutex> lock(gWorkingMutex);
        gWorking.insert(check.Bubblewrap);
        check.Ready = true;
        return check;
    }
    check.Reason = FirstLine(errorText);
    // For example, bwrap ending with status 1 and printing nothing gives "bwrap ended with status
    // 1".
    if (check.Reason.empty()) check.Reason = "bwrap ended with status " + std::to_string(status);
    return check;
}

std::string SandboxRefusal(const SandboxCheck& check, const std::string& turnOffWhere) {
    const std::string turnOff = "Or turn \"Run POV-Ray in a sandbox\" off " + turnOffWhere +
                                " to let scenes run with all your rights.";
    // A Ready check gives "", so the caller can start POV-Ray. The parts of each message are
    // separated by '\r'.
    if (check.Ready) return {};
    if (check.Bubblewrap.empty()) {
        return "POV-Ray was not started: it runs in a sandbox that keeps scenes and object "
               "libraries from reading or changing your files, and bubblewrap (bwrap), which "
               "makes that sandbox, is not installed.\rInstall the package bubblewrap: sudo "
               "apt-get install bubblewrap\r" +
               turnOff;
    }
    return "POV-Ray was not started: it runs in a sandbox that keeps scenes and object "
           "libraries from reading or changing your files, and bubblewrap (" +
           check.Bubblewrap + ") cannot make one on this system:\r" + check.Reason +
           "\rThe system must allow unprivileged user namespaces (on Debian: sudo sysctl "
           "kernel.unprivileged_userns_clone=1), or bwrap must be installed setuid root.\r" +
           turnOff;
}

} // namespace arbolith
