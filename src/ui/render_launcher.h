#pragma once
// Starts POV-Ray for the desktop program and follows every render without blocking: how far it
// has got (read from its messages as they come) and how it ended. POV-Ray's messages go to a
// log file beside the image, so a render keeps running (and keeps a place to write to) when the
// program closes before it; the log is read back as it grows.

#include "render/pov_launcher.h"
#include "render/render_log.h"
#include "render/render_progress.h"

#include <QElapsedTimer>
#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QProcess;
class QTimer;

namespace arbolith {

struct RenderEnded {
    std::string imagePath;
    std::string logPath;
    bool succeeded = false; // exit status 0 and the image is there
    bool cancelled = false;
    std::string errorLines; // POV-Ray's error lines when it failed
};

// One POV-Ray run the program started.
struct RenderJob {
    int id = 0;
    std::string label; // the scene or pass, e.g. "Arbolith-R2"
    std::string imagePath;
    std::string logPath;
    std::string previousImage; // the last finished image, set aside until this one is done
    RenderProgressReader reader;
    QElapsedTimer clock;
    std::int64_t elapsedMs = 0;  // frozen when the run ends
    QProcess* process = nullptr; // null once ended
    std::uint64_t logRead = 0;   // bytes of the log read so far
    std::function<void(const RenderEnded&)> ended;

    bool Running() const { return process != nullptr; }
    std::int64_t ElapsedMs() const { return process ? clock.elapsed() : elapsedMs; }
};

class RenderLauncher : public QObject, public ProcessLauncher {
    Q_OBJECT
  public:
    explicit RenderLauncher(QObject* parent = nullptr);
    ~RenderLauncher() override;

    // The image, log and (optional) label of the next render started, and what to do when it
    // ends (else onEnded).
    void ExpectImage(const std::string& imagePath, const std::string& logPath,
                     std::function<void(const RenderEnded&)> ended = {});
    std::function<void(const RenderEnded&)> onEnded;
    // A render started, progressed or ended; the list of jobs changed.
    std::function<void()> onChanged;
    std::function<void(const RenderJob&)> onStarted;

    RunOutcome Start(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& workingFolder) override;
    bool CanCancel() const override { return true; }

    const std::vector<std::unique_ptr<RenderJob>>& Jobs() const { return jobs_; }
    const RenderJob* Job(int id) const;
    int RunningCount() const;
    // Ends that render's POV-Ray process only.
    void Cancel(int id);
    // Ends the running renders that write imagePath and waits until they have ended, so that
    // a new run can write the same files; true when there was one.
    bool StopRendersOf(const std::string& imagePath);
    // Forgets the renders that have ended.
    void RemoveEnded();
    // Reads what the running renders have written since the last look (also done on a timer).
    void Poll();

  private:
    void Finished(RenderJob& job, int exitCode, bool normalExit);
    void ReadLog(RenderJob& job);
    void Changed();

    std::string imagePath_;
    std::string logPath_;
    std::function<void(const RenderEnded&)> nextEnded_;
    std::vector<std::unique_ptr<RenderJob>> jobs_;
    int nextId_ = 1;
    QTimer* timer_;
};

} // namespace arbolith
