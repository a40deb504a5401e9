/*
 * Runs child processes, mainly POV-Ray, without a shell and without a display. stdin and stdout go
 * to /dev/null and stderr is captured through a pipe. StartCaptured forks and execs and reports
 * exec failure itself. WaitCaptured must then be called with the returned child and pipe, to drain
 * stderr into a bounded log and reap the child. WaitingLauncher joins the two steps for the render
 * engine's ProcessLauncher interface. Alongside these are the sandbox check that commands make
 * before rendering and a helper that shows the last lines of an error text.
 */
#include "cli/process_runner.h"

#include "core/paths.h"
#include "render/render_log.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <sys/wait.h>
#include <unistd.h>

namespace arbolith::cli {

// On failure, Status is Failed and Error describes errno. On success, the caller owns Child and
// ErrorPipe and must pass both to WaitCaptured.
CapturedProcess StartCaptured(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& workingFolder) {
    CapturedProcess started;
    const auto fail = [&](int code) {
        started.Status = RunStatus::Failed;
        started.Error = ErrnoReport(code, "StartCaptured", program);
        return started;
    };
    int fds[2];
    if (::pipe(fds) != 0) return fail(errno);
    // A pipe that closes on exec tells the parent whether exec itself failed.
    int execFds[2];
    if (::pipe2(execFds, O_CLOEXEC) != 0) {
        const int code = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        return fail(code);
    }
    // execvp needs non-const char pointers, so the arguments and the program name are copied into
    // strings that live until the fork.
    std::vector<std::string> words = arguments;
    std::vector<char*> argv;
    std::string programCopy = program;
    argv.push_back(programCopy.data());
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        ::close(execFds[0]);
        // stdin and stdout are /dev/null so the child can neither wait for input nor mix its
        // output with the command's stdout. Only stderr goes to the pipe.
        const int devNull = ::open("/dev/null", O_RDWR);
        ::dup2(devNull, STDIN_FILENO);
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        // If chdir fails, exec is not tried, and chdir's errno is what the parent reports.
        if (::chdir(workingFolder.c_str()) == 0) ::execvp(argv[0], argv.data());
        const int code = errno;
        (void)!::write(execFds[1], &code, sizeof code);
        ::_exit(127);
    }
    ::close(fds[1]);
    ::close(execFds[1]);
    // fork failed: there is no child, so both read ends are closed here.
    if (child < 0) {
        const int code = errno;
        ::close(fds[0]);
        ::close(execFds[0]);
        return fail(code);
    }
    int code = 0;
    // Blocks until the child has either exec'd, which gives end of file, or written its errno.
    const auto got = ::read(execFds[0], &code, sizeof code);
    ::close(execFds[0]);
    // A full errno means exec did not happen. The child has already exited with 127 and is reaped
    // here.
    if (got == static_cast<ssize_t>(sizeof code)) {
        ::close(fds[0]);
        ::waitpid(child, nullptr, 0);
        return fail(code);
    }
    started.Child = child;
    started.ErrorPipe = fds[0];
    return started;
}

// Reads stderr until end of file, which comes when the child exits or is killed. The bounded log
// keeps only its head and tail. The kill is sent once, and reading continues afterwards so the
// pipe is drained before waitpid.
ProcessOutcome WaitCaptured(pid_t child, int errorPipe, std::uint64_t messageLimit) {
    ProcessOutcome outcome;
    BoundedLog log;
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(errorPipe, buffer, sizeof buffer)) > 0) {
        log.Append(std::string_view(buffer, static_cast<std::size_t>(got)));
        if (messageLimit != 0 && log.TotalBytes() > messageLimit && !outcome.stoppedAtLimit) {
            // The messages are the render's log and get the limit of every file it writes; a
            // script that prints without end is stopped here (its sandbox ends with it).
            outcome.stoppedAtLimit = true;
            ::kill(child, SIGKILL);
        }
    }
    ::close(errorPipe);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal, including the SIGKILL above, gets -1.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.errorText = log.Text();
    if (outcome.stoppedAtLimit) {
        // Whole MiB, rounded down. For example, a limit of 104857600 bytes prints "100 MB".
        outcome.errorText += "\nPOV-Ray's messages passed the file-size limit of the render (" +
                             std::to_string(messageLimit / (1024 * 1024)) +
                             " MB); it was stopped.\n";
    }
    return outcome;
}

// Blocks until POV-Ray has exited. The outcome is then available through Outcome(), and Started()
// tells whether it ran at all.
RunOutcome WaitingLauncher::Start(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const std::string& workingFolder) {
    std::vector<std::string> headless = arguments;
    headless.push_back("-D"); // no display window; after the INI path so the INI cannot undo it
    const CapturedProcess child = StartCaptured(program, headless, workingFolder);
    // A start that did not succeed returns the start error's description, and Started() stays
    // false.
    if (!child.Done()) return StartFailure(child.Error->description);
    started_ = true;
    outcome_ = WaitCaptured(child.Child, child.ErrorPipe, messageLimit_);
    return {};
}

// True when the sandbox is off in the settings or when the check finds it ready. Otherwise the
// refusal, which names where Sandbox=0 can be set, goes to err.
bool SandboxUsable(const SettingsStore& settings, const std::string& programFolder,
                   std::ostream& err) {
    if (!SandboxEnabled(settings)) return true;
    const SandboxCheck check = CheckSandbox();
    if (check.Ready) return true;
    std::string text = SandboxRefusal(check, "with Sandbox=0 under [Options] in " +
                                                 JoinPath(programFolder, "arbolith-cli.conf"));
    // The refusal text uses CRs as line breaks, as the desktop messages do, so they become LFs for
    // the terminal.
    for (char& c : text) {
        if (c == '\r') c = '\n';
    }
    err << text << "\n";
    return false;
}

// Trailing line breaks are trimmed first. For example, "a\nb\nc\n\n" with count 2 gives "b\nc". A
// text with fewer lines is returned whole, and a count of 0 gives an empty string.
std::string LastLines(const std::string& text, std::size_t count) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
    std::size_t start = end;
    for (std::size_t lines = 0; start > 0 && lines < count;) {
        --start;
        // Stops just after the count-th line break found from the end, so that line break is not
        // included.
        if (text[start] == '\n' && ++lines == count) {
            ++start;
            break;
        }
    }
    return text.substr(start, end - start);
}

} // namespace arbolith::cli
