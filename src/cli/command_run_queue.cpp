#include "cli/commands.h"
#include "cli/process_runner.h"
#include "core/paths.h"
#include "render/pov_launcher.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <thread>

namespace fs = std::filesystem;

namespace arbolith::cli {

namespace {

struct Job {
    fs::path ini;
    pid_t child = -1;
    int errorPipe = -1;
};

bool IsIniFile(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    return extension == ".ini";
}

} // namespace

int RunRunQueue(CliSession& session) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto jobs = static_cast<std::size_t>(
        session.args.IntValue("--jobs", 1, 64).value_or(static_cast<long>(cores)));
    const std::string povray = PovRayPath(session.store);
    if (povray.empty()) {
        session.err << "POV-Ray was not found: install povray or set its path in the options.\n";
        return kExitFailure;
    }
    if (!SandboxUsable(session.store, session.scene.ProgramFolder, session.err)) {
        return kExitFailure;
    }
    const fs::path queue = fs::path(session.scene.ProgramFolder) / "Queue";
    const fs::path scenes = fs::path(session.scene.ProgramFolder) / "Scenes";
    std::vector<fs::path> pending;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(queue, ec)) {
        if (entry.is_regular_file() && IsIniFile(entry.path())) pending.push_back(entry.path());
    }
    std::sort(pending.begin(), pending.end());
    fs::create_directories(queue / "done", ec);

    int failures = 0;
    std::vector<Job> running;
    std::size_t next = 0;
    auto finish = [&](Job& job) {
        const ProcessOutcome outcome = WaitCaptured(job.child, job.errorPipe);
        if (outcome.exitCode == 0) {
            std::error_code moveError;
            fs::rename(job.ini, queue / "done" / job.ini.filename(), moveError);
            session.out << "rendered " << job.ini.filename().string() << "\n";
        } else {
            ++failures;
            session.out << "failed " << job.ini.filename().string() << "\n";
            session.err << job.ini.filename().string() << ": " << LastLines(outcome.errorText, 6)
                        << "\n";
        }
    };
    while (next < pending.size() || !running.empty()) {
        while (next < pending.size() && running.size() < jobs) {
            Job job{pending[next++]};
            std::string error;
            // Queued jobs run in the same sandbox as every other render; the program waits
            // for them, so they end with it.
            PovRayCommand command;
            SandboxCheck check;
            if (MakePovRayCommand(povray, job.ini.string(), {"-D"}, true, false, session.scene,
                                  session.store, command, check)) {
                job.child = StartCaptured(command.program, command.arguments, scenes.string(),
                                          job.errorPipe, error);
            } else {
                // Bubblewrap worked when the queue started and has gone since.
                command.program = check.bubblewrap.empty() ? "bwrap" : check.bubblewrap;
                error = check.reason.empty() ? "bubblewrap is missing" : check.reason;
            }
            if (job.child < 0) {
                ++failures;
                session.out << "failed " << job.ini.filename().string() << "\n";
                session.err << "Cannot start " << command.program << ": " << error << "\n";
                continue;
            }
            running.push_back(job);
        }
        if (running.empty()) continue;
        // Jobs end in any order, but waiting on the oldest keeps the output in queue order.
        finish(running.front());
        running.erase(running.begin());
    }
    return failures == 0 ? kExitSuccess : kExitFailure;
}

} // namespace arbolith::cli
