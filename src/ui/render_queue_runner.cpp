/*
 * Renders every INI file in the program's Queue folder through the render launcher, several at a
 * time, with POV-Ray's display turned off. Start takes the queue lock and builds a QueueRun.
 * StartMore launches INIs until the run gives no more, and each render's end handler records the
 * outcome and calls StartMore again. Once the run is finished, Report releases the lock, lists the
 * cancelled and failed renders, and passes the rendered stills to onFinished.
 */
#include "ui/render_queue_runner.h"

#include "core/options.h"
#include "core/paths.h"
#include "core/settings_store.h"
#include "core/ui.h"
#include "render/pov_launcher.h"
#include "ui/app_context.h"
#include "ui/render_launcher.h"

#include <algorithm>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace arbolith {

namespace {

// The queue renders without POV-Ray's own windows: several of them would cover the program and
// the Cancel buttons. The INI files stay as written; the command line turns the display off.
class NoDisplayLauncher : public ProcessLauncher {
  public:
    explicit NoDisplayLauncher(ProcessLauncher& inner) : inner_(inner) {}
    RunOutcome Start(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& workingFolder) override {
        std::vector<std::string> headless = arguments;
        headless.push_back("-D"); // after the INI path, so that the INI cannot undo it
        return inner_.Start(program, headless, workingFolder);
    }
    bool WaitsForExit() const override { return inner_.WaitsForExit(); }
    // False whatever the wrapped launcher says, to match the -D added to every start.
    bool ShowsDisplay() const override { return false; }
    bool CanCancel() const override { return inner_.CanCancel(); }

  private:
    ProcessLauncher& inner_;
};

} // namespace

std::size_t RenderProcesses(const SettingsStore& settings) {
    // A saved count is used as it is. Otherwise the hardware thread count is used, or 1 when the
    // system reports 0 (unknown).
    if (std::optional<int> saved = SavedRenderProcesses(settings)) {
        return static_cast<std::size_t>(*saved);
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

void SetRenderProcesses(SettingsStore& settings, std::size_t processes) {
    SetSavedRenderProcesses(settings, static_cast<int>(processes));
}

RenderQueueRunner::RenderQueueRunner(AppContext& app, RenderLauncher& launcher)
    : app_(app), launcher_(launcher) {}

RenderQueueRunner::~RenderQueueRunner() = default;

bool RenderQueueRunner::Start(std::size_t processes) {
    // One queue run at a time; a second Start only says so.
    if (run_) {
        app_.ui.Message("The queue is being rendered.", MessageIcon::Information);
        return false;
    }
    const std::string queue = JoinPath(app_.scene.ProgramFolder, "Queue");
    if (!TakeQueueLockOrSay(lock_, queue, "Arbolith Render Queue", app_.ui)) return false;
    auto run = std::make_unique<QueueRun>(queue, processes);
    // An empty queue releases the lock right away, since no Report will run to release it.
    if (run->Finished()) {
        lock_.Release();
        app_.ui.Message("The queue holds no INI files to render.", MessageIcon::Information);
        return false;
    }
    run_ = std::move(run);
    // The per-run records are reset only once a run really begins.
    errors_.clear();
    cancelled_.clear();
    stopped_ = false;
    StartMore();
    return true;
}

void RenderQueueRunner::StartMore() {
    for (std::string ini = run_->NextToStart(); !ini.empty(); ini = run_->NextToStart()) {
        // Each pass writes its image under its own name in the Scenes folder.
        const std::string stem = fs::path(ini).stem().string();
        const std::string scenes = JoinPath(app_.scene.ProgramFolder, "Scenes");
        // E.g. Queue/Arbolith-R2.ini renders to Scenes/Arbolith-R2.tga with its log in
        // Scenes/Arbolith-R2.log. The handler keeps the INI path for Ended.
        launcher_.ExpectImage(JoinPath(scenes, stem + ".tga"), JoinPath(scenes, stem + ".log"),
                              [this, ini](const RenderEnded& ended) { Ended(ini, ended); });
        // The wrapper lives for this one StartPOVRay call only; it adds -D and forwards the call
        // to launcher_.
        NoDisplayLauncher withoutDisplay(launcher_);
        if (stopped_ || !StartPOVRay(ini, app_.scene, app_.settings, withoutDisplay, app_.ui)) {
            // POV-Ray cannot be started (it has said why): the rest of the queue stays.
            launcher_.ExpectImage({}, {});
            stopped_ = true;
            run_->Ended(ini, false);
        }
    }
    // Also reached when every start failed at once, since then no end handler will call Report.
    if (run_->Finished()) Report();
}

void RenderQueueRunner::Ended(const std::string& ini, const RenderEnded& ended) {
    // An end that arrives after Report has emptied run_ is ignored.
    if (!run_) return;
    if (ended.cancelled) {
        cancelled_.push_back(fs::path(ini).filename().string());
    } else if (!ended.succeeded) {
        errors_[fs::path(ini).filename().string()] =
            ended.errorLines.substr(0, ended.errorLines.find('\r'));
    }
    // QueueRun::Ended returning false for a success is recorded as an error, although the image
    // was made.
    if (!run_->Ended(ini, ended.succeeded) && ended.succeeded)
        errors_[fs::path(ini).filename().string()] = "rendered, but not moved to Queue/done";
    // Each end frees a slot, so StartMore tries the next INI.
    StartMore();
}

void RenderQueueRunner::Report() {
    // run_ is emptied before any message box appears, so late ends are ignored and a new Start is
    // not refused.
    const std::unique_ptr<QueueRun> run = std::move(run_);
    lock_.Release();
    // Failures that stopped the queue from starting have been reported already.
    std::vector<std::string> failed;
    // A cancelled render reached the run as not succeeded; it is filtered out here so it appears
    // only in the cancelled list.
    for (const std::string& name : run->Failed()) {
        if (std::find(cancelled_.begin(), cancelled_.end(), name) == cancelled_.end())
            failed.push_back(name);
    }
    if (!cancelled_.empty()) {
        std::string text = "These renders were cancelled and stay in the queue:";
        // Names are joined with CR, the program's line break, which DisplayText turns into new
        // lines.
        for (const std::string& name : cancelled_) text += "\r" + name;
        app_.ui.Message(text, MessageIcon::Information);
    }
    // After a start failure the failed list is not shown, but cancelled renders are still listed.
    if (!failed.empty() && !stopped_) {
        std::string text = "These renders failed and stay in the queue:";
        for (const std::string& name : failed) {
            text += "\r" + name;
            const auto error = errors_.find(name);
            if (error != errors_.end() && !error->second.empty()) text += ": " + error->second;
        }
        app_.ui.Message(text, MessageIcon::Exclamation);
    }
    // onFinished receives CompletedStills of the rendered INIs, even when others failed or were
    // cancelled.
    if (onFinished) onFinished(CompletedStills(run->Rendered()));
}

} // namespace arbolith
