#pragma once
// "Render Queue" in the desktop program: the queued INI files rendered by POV-Ray a few at a
// time, with the same rules as the command line's run-queue (finished files move to
// Queue/done/, failed ones stay and are reported), each render followed in the Renders window.

#include "render/queue_lock.h"
#include "render/queue_run.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace arbolith {

struct AppContext;
struct RenderEnded;
class RenderLauncher;
class SettingsStore;

class RenderQueueRunner {
  public:
    RenderQueueRunner(AppContext& app, RenderLauncher& launcher);
    ~RenderQueueRunner();

    // Renders every queued INI file, processes at a time. False, after saying why, when
    // nothing was started.
    bool Start(std::size_t processes);
    bool Active() const { return run_ != nullptr; }
    // Called when the queue run is over with the stills whose four passes it rendered; the
    // program offers to merge them.
    std::function<void(const std::vector<std::string>& stills)> onFinished;

  private:
    void StartMore();
    void Ended(const std::string& ini, const RenderEnded& ended);
    void Report();

    AppContext& app_;
    RenderLauncher& launcher_;
    std::unique_ptr<QueueRun> run_;
    QueueLock lock_;                            // held while run_ renders
    std::map<std::string, std::string> errors_; // failed INI file name: POV-Ray's last words
    std::vector<std::string> cancelled_;        // INI file names the user cancelled
    bool stopped_ = false;
};

// The POV-Ray processes the queue runs at a time: the saved choice, else one per core.
std::size_t RenderProcesses(const SettingsStore& settings);
void SetRenderProcesses(SettingsStore& settings, std::size_t processes);

} // namespace arbolith
