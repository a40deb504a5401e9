#include "animation/flight_paths.h"
#include "animation/render_frames.h"
#include "cli/background_help.h"
#include "cli/commands.h"
#include "cli/frame_list.h"
#include "cli/process_runner.h"
#include "cli/queue_waiting.h"
#include "cli/render_arguments.h"
#include "core/number_text.h"
#include "core/paths.h"
#include "farm/farm_status.h"
#include "farm/farm_submit.h"
#include "platform/qt_command_runner.h"
#include "render/pov_ini.h"
#include "render/render_commands.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <thread>

namespace fs = std::filesystem;

namespace arbolith::cli {

namespace {

// The queued INI files of the still passes that Send All To Queue wrote.
bool QueueStill(CliSession& session, const RenderOptions& options, FarmRequest& request) {
    SceneState& scene = session.scene;
    if (!SendAllToQueue(scene, options, session.store, session.ui, session.ImageMap()).Done()) {
        return false;
    }
    for (RenderType pass : kCompositePasses) {
        scene.CurrentRenderType = pass;
        const std::string ini = IniFilePath(scene, true, -1);
        if (fs::exists(ini)) request.QueuedInis.push_back(ini);
    }
    return !request.QueuedInis.empty();
}

// The queued INI files of the selected frames, as animate writes them: the chosen pass, or all
// four compositing passes when they are to be merged.
bool QueueFrames(CliSession& session, const RenderOptions& options, FarmRequest& request) {
    SceneState& scene = session.scene;
    const std::int32_t path = session.CameraPath();
    if (path == 0) return false;
    const std::string cameraPath = *session.args.Value("--camera-path");
    const auto frameCount = static_cast<std::size_t>(GetFlightPathLength(scene, path));
    if (frameCount == 0) {
        session.err << "The flight path \"" << cameraPath << "\" has no frames.\n";
        return false;
    }
    FrameRenderRequest frames;
    frames.CameraPath = cameraPath;
    frames.FPSField = session.args.Value("--fps").value_or(PForm(scene.FPS));
    frames.Selected = SelectFrames(*session.args.Value("--frames"), frameCount);
    std::vector<RenderType> types = {scene.CurrentRenderType};
    if (request.Merge) types.assign(std::begin(kCompositePasses), std::end(kCompositePasses));
    for (const RenderType type : types) {
        scene.CurrentRenderType = type;
        const FrameRenderResult result = RenderSelectedFrames(scene, frames, options, session.store,
                                                              session.ui, session.ImageMap());
        if (!result.Done()) return false;
        request.Frames = result.Queued;
        for (const std::int32_t frame : result.Queued) {
            request.QueuedInis.push_back(IniFilePath(scene, true, frame));
        }
    }
    return !request.QueuedInis.empty();
}

// The local queue's files stay out of the farm's way while it queues (Send All To Queue would
// offer to clear them) and come back afterwards, whatever happened: a farm job leaves the local
// queue as it was.
class LocalQueueSetAside {
  public:
    LocalQueueSetAside(const SceneState& scene, const std::string& jobFolder)
        : queue_(fs::path(scene.ProgramFolder) / "Queue"), batch_(BatchFilePath(scene)),
          aside_(fs::path(jobFolder).parent_path() /
                 (".local-queue-" + fs::path(jobFolder).filename().string())) {
        std::error_code ec;
        for (fs::directory_iterator it(queue_, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            if (!it->is_regular_file(typeError)) continue;
            if (files_.empty()) fs::create_directories(aside_, ec);
            std::error_code moveError;
            fs::rename(it->path(), aside_ / it->path().filename(), moveError);
            if (!moveError) files_.push_back(it->path().filename());
        }
    }
    ~LocalQueueSetAside() {
        std::error_code ec;
        // Frames add their lines to the batch file; the local queue's own comes back below.
        fs::remove(batch_, ec);
        for (const auto& name : files_) fs::rename(aside_ / name, queue_ / name, ec);
        if (!files_.empty()) fs::remove(aside_, ec);
    }
    LocalQueueSetAside(const LocalQueueSetAside&) = delete;
    LocalQueueSetAside& operator=(const LocalQueueSetAside&) = delete;

  private:
    fs::path queue_;
    fs::path batch_;
    fs::path aside_;
    std::vector<fs::path> files_;
};

// What a submit that did not reach the cluster wrote goes again: its scripts and INI files
// (named after the job, so nobody else's) and a heightfield that was not there before.
void RemoveUnsubmitted(const SceneState& scene, const std::string& passName,
                       const std::string& jobFolder, const std::string& newHeightfield) {
    std::error_code ec;
    for (const char* folder : {"Scenes", "Queue"}) {
        const fs::path dir = fs::path(scene.ProgramFolder) / folder;
        std::vector<fs::path> written;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.rfind(passName + "-", 0) == 0 || name.rfind(passName + ".", 0) == 0) {
                written.push_back(it->path());
            }
        }
        for (const auto& file : written) fs::remove(file, ec);
    }
    if (!newHeightfield.empty()) fs::remove(newHeightfield, ec);
    fs::remove_all(jobFolder, ec);
}

// The merge on the cluster reads the background of the scene's own name: without it every render
// of the job would be spent before the merge stops. missing stays "" when it is there; false when
// the camera path of the frames is unusable (and said so).
bool FindMissingFarmBackground(CliSession& session, bool frames, bool bitmap,
                               std::string& missing) {
    if (!frames) {
        missing = MissingBackgroundOf(session.scene, {}, bitmap);
        return true;
    }
    const std::int32_t path = session.CameraPath();
    if (path == 0) return false;
    const auto frameCount = static_cast<std::size_t>(GetFlightPathLength(session.scene, path));
    const std::vector<bool> selected = SelectFrames(*session.args.Value("--frames"), frameCount);
    std::vector<int> chosen;
    for (std::size_t i = 0; i < selected.size(); ++i) {
        if (selected[i]) chosen.push_back(static_cast<int>(i) + 1);
    }
    missing = MissingBackgroundOf(session.scene, chosen, bitmap);
    return true;
}

// A farm step that failed: its words on stderr, as the cluster or the file gave them.
int Failed(CliSession& session, const RunOutcome& step) {
    if (step.Error) session.err << step.Error->description << "\n";
    return kExitFailure;
}

int WaitForJob(CliSession& session, const FarmJob& job, CommandRunner& runner) {
    for (;;) {
        const FarmStatus status = QueryFarmJob(job, runner);
        if (!status.Done()) return Failed(session, status);
        if (!status.Active) break;
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    const FarmOutcome outcome = JudgeFarmJob(job);
    if (!outcome.Succeeded) {
        session.err << outcome.Report;
        return kExitFailure;
    }
    for (const auto& image : outcome.Images) session.out << image << "\n";
    return kExitSuccess;
}

int Submit(CliSession& session) {
    const Arguments& args = session.args;
    if (FindProgramOnPath("sbatch").empty()) {
        session.err << "sbatch was not found: install Slurm's client commands (package "
                       "slurm-client) and make sure this machine can reach the cluster.\n";
        return kExitFailure;
    }
    const bool frames = args.Value("--frames").has_value();
    if (frames != args.Value("--camera-path").has_value()) {
        throw UsageError("--frames and --camera-path go together");
    }
    const auto bands = args.IntValue("--bands", 1, 1000);
    if (bands && frames)
        throw UsageError("--bands splits still passes; it cannot go with --frames");
    if (!SandboxUsable(session.store, session.scene.ProgramFolder, session.err))
        return kExitFailure;
    if (!session.LoadScene(args.Positional()[1])) return kExitFailure;
    ApplyRenderType(session.scene, args);
    if (args.Has("--merge")) {
        std::string missing;
        if (!FindMissingFarmBackground(session, frames, args.Has("--bmp"), missing))
            return kExitFailure;
        if (!missing.empty()) {
            session.err << MissingBackgroundHelp(
                missing, args.Positional()[1], args.Value("--frames").value_or(""),
                args.Value("--camera-path").value_or(""), args.Has("--bmp"));
            return kExitFailure;
        }
    }

    FarmRequest request;
    request.SceneFile = fs::absolute(args.Positional()[1]).string();
    request.Merge = args.Has("--merge");
    request.FalseShadows = args.Has("--false-shadows");
    request.BitmapBackground = args.Has("--bmp");
    request.Bands = static_cast<std::int32_t>(bands.value_or(1));
    std::error_code ec;
    request.CliProgram = fs::read_symlink("/proc/self/exe", ec).string();
    request.Slurm.Partition = args.Value("--partition").value_or("");
    request.Slurm.ExtraArguments = args.Values("--sbatch-arg");
    const RenderOptions options = RenderOptionsFrom(args, false);
    // Held from queueing to submission, so no run-queue renders the passes meanwhile.
    QueueLock lock;
    if (!TakeQueueLock(session, lock, JoinPath(session.scene.ProgramFolder, "Queue"),
                       "arbolith-cli farm submit")) {
        return kExitFailure;
    }

    // The job's own names from the start: its scripts, INI files and passes never overwrite
    // another job's or the local queue's.
    const NewJobFolder jobFolder = NewFarmJobFolder(session.scene.ProgramFolder);
    if (!jobFolder.Done()) return Failed(session, jobFolder);
    request.JobFolder = jobFolder.Folder;
    request.BaseName = session.scene.POVFile;
    const std::string passName = FarmPassName(request.BaseName, request.JobFolder);
    session.scene.POVFile = passName;
    const std::string heightfield =
        JoinPath(JoinPath(session.scene.ProgramFolder, "Terrains"), "Heightfield.tga");
    const std::string newHeightfield = fs::exists(heightfield, ec) ? "" : heightfield;
    FarmSubmission submission;
    {
        const LocalQueueSetAside aside(session.scene, request.JobFolder);
        if (!(frames ? QueueFrames(session, options, request)
                     : QueueStill(session, options, request))) {
            RemoveUnsubmitted(session.scene, passName, request.JobFolder, newHeightfield);
            return kExitFailure;
        }
        QtCommandRunner runner;
        submission = SubmitFarmJob(session.scene, request, session.store, runner);
        if (!submission.Done()) {
            RemoveUnsubmitted(session.scene, passName, request.JobFolder, newHeightfield);
            session.err << submission.Error->description << "\n";
            return kExitFailure;
        }
    }
    lock.Release(); // the cluster's own jobs need no lock while they are waited for
    QtCommandRunner runner;
    session.out << submission.Job.ArrayJob << "\n";
    if (!submission.Job.FinishJob.empty()) session.out << submission.Job.FinishJob << "\n";
    session.out.flush();
    return args.Has("--wait") ? WaitForJob(session, submission.Job, runner) : kExitSuccess;
}

bool FindJob(CliSession& session, FarmJob& job) {
    const std::string id = session.args.Positional()[1];
    if (FindFarmJob(session.scene.ProgramFolder, id, job)) return true;
    session.err << "No render job " << id << " in " << session.scene.ProgramFolder
                << "/Queue/farm.\n";
    return false;
}

int Status(CliSession& session) {
    FarmJob job;
    if (!FindJob(session, job)) return kExitFailure;
    QtCommandRunner runner;
    const FarmStatus status = QueryFarmJob(job, runner);
    if (!status.Done()) return Failed(session, status);
    for (std::size_t i = 0; i < job.Tasks.size(); ++i) {
        session.out << i << " " << fs::path(job.Tasks[i].Ini).filename().string() << " "
                    << status.Tasks[i] << "\n";
    }
    if (!job.FinishJob.empty()) {
        session.out << "merge " << job.FinishJob << " " << status.Finish << "\n";
    }
    return kExitSuccess;
}

int Cancel(CliSession& session) {
    FarmJob job;
    if (!FindJob(session, job)) return kExitFailure;
    std::vector<std::string> ids = {job.ArrayJob};
    if (!job.FinishJob.empty()) ids.push_back(job.FinishJob);
    // The mark comes first, so that a task gone from the queue reads as cancelled at once.
    std::ofstream(CancelledMarkerFile(job)) << "cancelled\n";
    QtCommandRunner runner;
    if (const RunOutcome cancelled = CancelJobs(runner, ids); !cancelled.Done())
        return Failed(session, cancelled);
    for (const auto& id : ids) session.out << "cancelled " << id << "\n";
    return kExitSuccess;
}

int Wait(CliSession& session) {
    FarmJob job;
    if (!FindJob(session, job)) return kExitFailure;
    QtCommandRunner runner;
    return WaitForJob(session, job, runner);
}

int Join(CliSession& session) {
    const FarmJobRead read = ReadFarmJob(session.args.Positional()[1]);
    if (!read.Done()) return Failed(session, read);
    const FarmJob& job = read.Job;
    if (const RunOutcome joined = JoinFarmBands(job); !joined.Done())
        return Failed(session, joined);
    std::string last;
    for (const auto& task : job.Tasks) {
        if (!task.PassImage.empty() && task.PassImage != last)
            session.out << task.PassImage << "\n";
        last = task.PassImage;
    }
    return kExitSuccess;
}

} // namespace

int RunFarm(CliSession& session) {
    const std::string& action = session.args.Positional()[0];
    if (action == "submit") return Submit(session);
    if (action == "status") return Status(session);
    if (action == "cancel") return Cancel(session);
    if (action == "wait") return Wait(session);
    if (action == "join") return Join(session);
    throw UsageError("farm takes submit, status, wait or cancel, not " + action);
}

} // namespace arbolith::cli
