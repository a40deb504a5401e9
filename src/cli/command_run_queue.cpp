/*
 * Runs the queued POV-Ray INI files as parallel jobs, each in the same sandbox as other renders,
 * and prints "rendered" or "failed" for each file. RunRunQueue first requires a POV-Ray path and a
 * usable sandbox, then takes the queue lock. It then loops: QueueRun hands out INI files up to the
 * job count, each is started with its error output captured, and the oldest running job is waited
 * on and reported by finish. Every end is passed to QueueRun through Ended, and the exit status
 * depends on whether any job failed.
 */
#include "cli/commands.h"
#include "cli/process_runner.h"
#include "cli/queue_waiting.h"
#include "core/paths.h"
#include "render/pov_launcher.h"
#include "render/queue_lock.h"
#include "render/queue_run.h"
#include "render/render_limits.h"
#include "render/render_log.h"
#include "render/sandbox_files.h"

#include <fstream>
#include <iterator>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <thread>

namespace fs = std::filesystem;

namespace arbolith::cli {

namespace {

// One started render: its INI file, the child process id and the pipe carrying its error output.
// -1 in either field means no process was started.
struct Job {
    fs::path ini;
    pid_t child = -1;
    int errorPipe = -1;
};

// Reads the INI file in 4096-byte chunks. The gcount test also takes the last short chunk, where
// read fails but some bytes were still read.
std::string ReadIniText(const fs::path& ini) {
    std::ifstream in(ini, std::ios::binary);
    std::string text;
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        // Reading stops once the text passes 1 MiB (1u << 20 bytes).
        if (text.size() > (1u << 20)) break; // not an INI file
    }
    return text;
}

} // namespace

int RunRunQueue(CliSession& session) {
    // hardware_concurrency may return 0, so at least one job is used. --jobs, from 1 to 64,
    // overrides the core count.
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
    const fs::path scenes = fs::path(session.scene.ProgramFolder) / "Scenes";
    const std::string queue = (fs::path(session.scene.ProgramFolder) / "Queue").string();
    QueueLock lock;
    if (!TakeQueueLock(session, lock, queue, "arbolith-cli run-queue")) return kExitFailure;
    QueueRun run(queue, jobs);
    std::vector<Job> running;
    auto finish = [&](Job& job) {
        const ProcessOutcome outcome =
            WaitCaptured(job.child, job.errorPipe, RenderLimitsOf(session.store).fileSizeMB << 20);
        const std::string name = job.ini.filename().string();
        // A job counts as rendered only when POV-Ray exited with 0 and run.Ended accepted it. Exit
        // 0 with a failed Ended is reported as rendered but not moved to done.
        if (run.Ended(job.ini.string(), outcome.exitCode == 0) && outcome.exitCode == 0) {
            session.out << "rendered " << name << "\n";
        } else {
            session.out << "failed " << name << "\n";
            std::string lines = PovRayErrorLines(outcome.errorText, 6);
            std::replace(lines.begin(), lines.end(), '\r', '\n');
            if (outcome.exitCode != 0) {
                // Leftovers are removed only after POV-Ray itself failed, using output_file_name
                // from the job's INI text.
                const std::string image = IniValue(ReadIniText(job.ini), "output_file_name");
                if (!image.empty()) RemoveRenderLeftovers(image);
            }
            session.err << name << ": "
                        << (outcome.exitCode == 0 ? "rendered, but could not be moved to done"
                                                  : lines)
                        << "\n";
        }
    };
    while (!run.Finished()) {
        // An empty name from NextToStart ends this round of starting jobs.
        for (std::string ini = run.NextToStart(); !ini.empty(); ini = run.NextToStart()) {
            Job job{ini};
            std::string error;
            // Queued jobs run in the same sandbox as every other render; the program waits
            // for them, so they end with it.
            PovRayCommand command;
            SandboxCheck check;
            if (MakePovRayCommand(povray, job.ini.string(), {"-D"}, true, false, session.scene,
                                  session.store, command, check)) {
                const CapturedProcess started =
                    StartCaptured(command.program, command.arguments, scenes.string());
                job.child = started.Child;
                job.errorPipe = started.ErrorPipe;
                // When the start fails, the message comes from the start result's error.
                if (!started.Done()) error = started.Error->description;
            } else {
                // Bubblewrap worked when the queue started and has gone since.
                command.program = check.Bubblewrap.empty() ? "bwrap" : check.Bubblewrap;
                error = check.Reason.empty() ? "bubblewrap is missing" : check.Reason;
            }
            // A negative child id means no process exists. The job is ended as failed at once and
            // is never added to running.
            if (job.child < 0) {
                run.Ended(ini, false);
                session.out << "failed " << job.ini.filename().string() << "\n";
                session.err << "Cannot start " << command.program << ": " << error << "\n";
                continue;
            }
            running.push_back(job);
        }
        // With nothing running, the loop goes back to QueueRun until Finished() is true.
        if (running.empty()) continue;
        // Jobs end in any order, but waiting on the oldest keeps the output in queue order.
        finish(running.front());
        // Removing the front makes the next wait fall on the next oldest job.
        running.erase(running.begin());
    }
    // The command fails when QueueRun lists any failed job.
    return run.Failed().empty() ? kExitSuccess : kExitFailure;
}

} // namespace arbolith::cli
