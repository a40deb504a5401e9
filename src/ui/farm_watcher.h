#pragma once
// Submits what Send All To Queue or Render Selected Frame(s) queued to the Slurm cluster, and
// watches the submitted jobs without blocking: a timer looks at them now and then (squeue and
// the files the tasks leave) and, when a job has ended, offers the merged image or shows the
// failed tasks' error lines.

#include "farm/farm_job.h"
#include "farm/farm_status.h"
#include "farm/slurm.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QTimer;

namespace arbolith {

struct AppContext;
class frmMain;

class FarmWatcher : public QObject {
    Q_OBJECT
  public:
    FarmWatcher(AppContext& app, frmMain& main, QObject* parent = nullptr);
    ~FarmWatcher() override;

    // The still passes just queued; merged on the cluster when the -R0 background is there.
    bool SubmitQueuedPasses();
    // The frames just queued (INI files of the scene's current render type).
    bool SubmitQueuedFrames(const std::vector<std::int32_t>& frames);

    void Watch(const FarmJob& job);
    // One look at every watched job; the timer calls it.
    void Poll();
    std::size_t Watching() const { return jobs_.size(); }

    QTimer* timer;
    std::unique_ptr<CommandRunner> runner; // replaceable for tests

  private:
    bool Submit(const std::vector<std::string>& inis, const std::vector<std::int32_t>& frames);
    void Ended(const FarmJob& job, const FarmOutcome& outcome);

    AppContext& app_;
    frmMain& main_;
    std::vector<FarmJob> jobs_;
};

// arbolith-cli beside this program (or in the build tree, or on PATH); "" when there is none.
std::string FindCliProgram();

} // namespace arbolith
