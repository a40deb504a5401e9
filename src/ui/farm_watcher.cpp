/*
 * Sends the INI files waiting in the local queue to a Slurm cluster, then checks the submitted
 * jobs on a timer until each one ends. SubmitQueuedPasses and SubmitQueuedFrames collect the INI
 * paths and pass them to Submit. Submit checks that sbatch is present, holds the queue lock,
 * decides whether a merge job can run, calls SubmitFarmJob and hands the new job to Watch. Watch
 * adds the job to jobs_ and starts the timer. Poll asks about each job through runner, drops the
 * ones no longer active and passes them to Ended, which offers the image or shows the failure. The
 * timer stops once jobs_ is empty.
 */
#include "ui/farm_watcher.h"

#include "compositing/merge_files.h"
#include "core/paths.h"
#include "core/scene_state.h"
#include "core/settings_store.h"
#include "core/text_file.h"
#include "core/ui.h"
#include "farm/farm_options.h"
#include "farm/farm_submit.h"
#include "platform/qt_command_runner.h"
#include "render/pov_ini.h"
#include "render/pov_launcher.h"
#include "render/queue_lock.h"
#include "scenefile/scene_file.h"
#include "ui/app_context.h"
#include "ui/frmMain.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <cstring>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

namespace arbolith {

namespace {

// Milliseconds between two looks at the cluster.
constexpr int kPollMs = 5000;

// Puts a multi-line text into the '\r'-separated form this file's messages use. Trailing newlines
// go first, so "a\nb\n" becomes "a\rb" and not "a\rb\r".
std::string WithCarriageReturns(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    for (char& c : text) {
        if (c == '\n') c = '\r';
    }
    return text;
}

} // namespace

// Looks in the program's own folder first, then in the build tree's cli folder, and returns the
// canonical path of the first executable found. Otherwise it uses the PATH search.
std::string FindCliProgram() {
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {here + "/arbolith-cli", here + "/../cli/arbolith-cli"}) {
        const QFileInfo info(candidate);
        if (info.isExecutable()) return info.canonicalFilePath().toStdString();
    }
    return FindProgramOnPath("arbolith-cli");
}

// The timer is parented to this object so Qt deletes it. It stays idle until Watch starts it.
FarmWatcher::FarmWatcher(AppContext& app, frmMain& main, QObject* parent)
    : QObject(parent), runner(std::make_unique<QtCommandRunner>()), app_(app), main_(main) {
    timer = new QTimer(this);
    timer->setInterval(kPollMs);
    connect(timer, &QTimer::timeout, this, &FarmWatcher::Poll);
}

FarmWatcher::~FarmWatcher() = default;

// IniFilePath builds the path from CurrentRenderType, so each composite pass is made current in
// turn and the user's type is restored afterwards. Only passes whose INI exists are sent. The
// empty frame list tells Submit that these are still passes, which may be merged.
bool FarmWatcher::SubmitQueuedPasses() {
    SceneState& scene = app_.scene;
    const RenderType kept = scene.CurrentRenderType;
    std::vector<std::string> inis;
    for (RenderType pass : kCompositePasses) {
        scene.CurrentRenderType = pass;
        const std::string ini = IniFilePath(scene, true, -1);
        if (fs::exists(ini)) inis.push_back(ini);
    }
    scene.CurrentRenderType = kept;
    return Submit(inis, {});
}

bool FarmWatcher::SubmitQueuedFrames(const std::vector<std::int32_t>& frames) {
    std::vector<std::string> inis;
    for (const auto frame : frames) inis.push_back(IniFilePath(app_.scene, true, frame));
    return Submit(inis, frames);
}

bool FarmWatcher::Submit(const std::vector<std::string>& inis,
                         const std::vector<std::int32_t>& frames) {
    SceneState& scene = app_.scene;
    Ui& ui = app_.ui;
    // This is checked before the lock is taken, so nothing is held while the message is shown.
    if (FindProgramOnPath("sbatch").empty()) {
        ui.Message("sbatch was not found: install Slurm's client commands (package slurm-client), "
                   "or turn off \"Render the queue on a Slurm cluster\" in Tools/Options.",
                   MessageIcon::Exclamation);
        return false;
    }
    // Held until the passes have left the queue, so no queue run renders them meanwhile.
    QueueLock lock;
    // A false return leaves TakeQueueLockOrSay to tell the user. Nothing has been submitted at
    // that point.
    if (!TakeQueueLockOrSay(lock, JoinPath(scene.ProgramFolder, "Queue"), "Arbolith farm submit",
                            ui)) {
        return false;
    }
    FarmRequest request;
    request.QueuedInis = inis;
    request.Frames = frames;
    // The options are read from the settings on every submission, so a change made in Options
    // applies to the next submit.
    request.Slurm = ToSlurmOptions(LoadFarmOptions(app_.settings));
    // The merge on the cluster reads the scene as it is now, saved beside the jobs.
    const std::string background = PassFileName(scene, "-R0", -1);
    // A merge is only for passes: the -R0 background must exist and no frames may be given.
    request.Merge = frames.empty() && fs::exists(background);
    std::string unmerged;
    // This note is appended to the success message and does not stop the submission.
    if (frames.empty() && !request.Merge) {
        unmerged = "\r\rThe passes are not merged: the background to merge onto is missing:\r" +
                   background +
                   "\rPut the Terragen image of the view there, or render it with POV-Ray (render "
                   "type \"Background\"), then use Merge Images.";
    }
    if (request.Merge) {
        request.CliProgram = FindCliProgram();
        // The Unix time in the file name keeps one submission's scene from overwriting an earlier
        // one, unless both happen in the same second.
        const std::time_t now = std::time(nullptr);
        const std::string farm = JoinPath(JoinPath(scene.ProgramFolder, "Queue"), "farm");
        std::error_code ec;
        // An error here is ignored. If the folder is missing, the write below fails, and that
        // failure is reported instead.
        fs::create_directories(farm, ec);
        request.SceneFile = JoinPath(farm, "scene-" + std::to_string(now) + ".sce");
        const int failed =
            WriteFileAtomically(request.SceneFile, SceneFileText(scene, LongDateText(now)));
        if (request.CliProgram.empty()) {
            unmerged = "\r\rThe passes are not merged: arbolith-cli was found neither beside "
                       "Arbolith nor on PATH.";
        } else if (failed != 0) {
            unmerged = "\r\rThe passes are not merged: " + std::string(std::strerror(failed)) +
                       ": " + request.SceneFile;
        }
        // A missing CLI or a failed scene write turns the merge off, but the passes are still
        // submitted.
        request.Merge = unmerged.empty();
    }
    const FarmSubmission submission = SubmitFarmJob(scene, request, app_.settings, *runner);
    // On failure the lock is released when the function returns, and no job is watched.
    if (!submission.Done()) {
        ui.Message("The render could not be submitted to the cluster:\r\r" +
                       WithCarriageReturns(submission.Error->description),
                   MessageIcon::Exclamation);
        return false;
    }
    const FarmJob& job = submission.Job;
    ui.Message("Submitted to the Slurm cluster as job " + job.ArrayJob + " (" +
                   std::to_string(job.Tasks.size()) + " tasks)" +
                   (job.FinishJob.empty() ? "" : ", merged by job " + job.FinishJob) +
                   ".\r\rArbolith tells you when it has ended." + unmerged,
               MessageIcon::Information);
    Watch(job);
    return true;
}

void FarmWatcher::Watch(const FarmJob& job) {
    jobs_.push_back(job);
    if (!timer->isActive()) timer->start();
}

void FarmWatcher::Poll() {
    std::vector<FarmJob> ended;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        // A cluster that does not answer now may answer at the next look.
        if (const FarmStatus status = QueryFarmJob(*it, *runner); !status.Done() || status.Active) {
            ++it;
            continue;
        }
        ended.push_back(*it);
        it = jobs_.erase(it);
    }
    if (jobs_.empty()) timer->stop();
    // Ended jobs are reported only after jobs_ has been updated and the timer decided. The
    // messages can therefore never see a job that is already finished still listed as watched.
    for (const auto& job : ended) Ended(job, JudgeFarmJob(job));
}

void FarmWatcher::Ended(const FarmJob& job, const FarmOutcome& outcome) {
    Ui& ui = app_.ui;
    if (outcome.Succeeded) {
        // Only the first image is offered. With no image, "Yes" does nothing.
        const std::string image = outcome.Images.empty() ? "" : outcome.Images.front();
        const Answer answer =
            ui.Ask("The cluster has finished rendering job " + job.ArrayJob + ":\r" + image +
                       "\r\rDo you want to see the image?",
                   Buttons::YesNo, MessageIcon::Question, "Arbolith", Answer::Yes);
        if (answer == Answer::Yes && !image.empty()) main_.ShowImage(image);
        return;
    }
    ui.Message("The cluster could not render job " + job.ArrayJob + ".\r\r" +
                   WithCarriageReturns(outcome.Report),
               MessageIcon::Exclamation);
}

} // namespace arbolith
