/*
 * Runs POV-Ray through QProcess and tracks each run as a RenderJob in jobs_. ExpectImage stores
 * the image, the log and an end handler; the next Start takes them over and clears the handler, so
 * ExpectImage belongs before each Start. Output is merged into the log file. A 250 ms timer reads
 * the log's new end while any job runs and feeds it to that job's progress reader. When a process
 * finishes, Finished reads the log a last time, judges success, settles the set-aside image and
 * calls the job's handler or onEnded.
 */
#include "ui/render_launcher.h"

#include "render/sandbox_files.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <algorithm>

namespace arbolith {

RenderLauncher::RenderLauncher(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    // A few looks a second: progress lines come many times a second, and reading the new end of
    // a log costs next to nothing.
    timer_->setInterval(250);
    connect(timer_, &QTimer::timeout, this, [this] { Poll(); });
}

RenderLauncher::~RenderLauncher() {
    // Renders outlive the program: their processes are let go rather than killed.
    for (auto& job : jobs_) {
        if (!job->process) continue;
        // Disconnected, finished() no longer calls back into a launcher being destroyed; with no
        // parent, the QProcess is not destroyed along with this object.
        job->process->disconnect();
        job->process->setParent(nullptr);
    }
}

void RenderLauncher::ExpectImage(const std::string& imagePath, const std::string& logPath,
                                 std::function<void(const RenderEnded&)> ended) {
    imagePath_ = imagePath;
    logPath_ = logPath;
    nextEnded_ = std::move(ended);
}

const RenderJob* RenderLauncher::Job(int id) const {
    for (const auto& job : jobs_) {
        // A linear search; ids never repeat because nextId_ only grows.
        if (job->id == id) return job.get();
    }
    return nullptr;
}

int RenderLauncher::RunningCount() const {
    return static_cast<int>(
        std::count_if(jobs_.begin(), jobs_.end(), [](const auto& job) { return job->Running(); }));
}

RunOutcome RenderLauncher::Start(const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 const std::string& workingFolder) {
    auto job = std::make_unique<RenderJob>();
    job->id = nextId_++;
    job->imagePath = imagePath_;
    job->logPath = logPath_;
    job->ended = std::move(nextEnded_);
    // The handler is moved out and reset, so it serves one render only. A Start without a new
    // ExpectImage reuses the last paths but gets no handler and falls back to onEnded.
    nextEnded_ = {};
    const std::string name = !imagePath_.empty() ? imagePath_ : logPath_;
    // The file name without its last extension, e.g. "Arbolith-R2" for Scenes/Arbolith-R2.tga; the
    // log's name is used when there is no image.
    job->label = QFileInfo(QString::fromStdString(name)).completeBaseName().toStdString();

    auto* process = new QProcess(this);
    QStringList list;
    for (const auto& argument : arguments) list << QString::fromStdString(argument);
    process->setProgram(QString::fromStdString(program));
    process->setArguments(list);
    process->setWorkingDirectory(QString::fromStdString(workingFolder));
    // stderr is merged into stdout, so the log file gets both streams.
    process->setProcessChannelMode(QProcess::MergedChannels);
    if (!logPath_.empty()) {
        // A log left from an earlier render must not be read as this one's.
        QFile::remove(QString::fromStdString(logPath_));
        process->setStandardOutputFile(QString::fromStdString(logPath_));
    }
    process->setStandardInputFile(QProcess::nullDevice());
    // The previous image is set aside before the start and handed back to SettlePreviousImage
    // later, together with whether the run succeeded.
    job->previousImage = SetPreviousImageAside(job->imagePath);
    process->start();
    // A process that has not started within 5 seconds is deleted at once and reported with Qt's
    // error text; no job is added.
    if (!process->waitForStarted(5000)) {
        std::string error = process->errorString().toStdString();
        delete process;
        SettlePreviousImage(job->imagePath, job->previousImage, false);
        return StartFailure(std::move(error));
    }
    job->process = process;
    job->clock.start();
    // The pointer stays valid while the job is in jobs_, since each job lives in its own
    // unique_ptr and moving the vector's elements does not move the job.
    RenderJob* raw = job.get();
    jobs_.push_back(std::move(job));
    connect(process, &QProcess::finished, this,
            [this, raw](int exitCode, QProcess::ExitStatus status) {
                Finished(*raw, exitCode, status == QProcess::NormalExit);
            });
    // The timer runs only while some job runs; Poll stops it when none is left.
    if (!timer_->isActive()) timer_->start();
    if (onStarted) onStarted(*raw);
    Changed();
    return {};
}

void RenderLauncher::ReadLog(RenderJob& job) {
    if (job.logPath.empty()) return;
    QFile log(QString::fromStdString(job.logPath));
    // Nothing is read when the log cannot be opened or has not grown past logRead.
    if (!log.open(QIODevice::ReadOnly) || log.size() <= static_cast<qint64>(job.logRead)) return;
    // Of a log that grew fast (a script printing in a loop) only the newest part is read.
    const qint64 size = log.size();
    // Reading starts at whichever is later: the last read position, or kLogTailBytes before the
    // end. Bytes skipped in between are never fed to the reader.
    const qint64 from =
        std::max(static_cast<qint64>(job.logRead), size - static_cast<qint64>(kLogTailBytes));
    log.seek(from);
    const QByteArray bytes = log.read(size - from);
    // logRead moves to the end of what was read, so the next look continues from there.
    job.logRead = static_cast<std::uint64_t>(from + bytes.size());
    job.reader.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void RenderLauncher::Poll() {
    for (auto& job : jobs_) {
        if (job->process) ReadLog(*job);
    }
    // The last reads happen before the check, and onChanged still fires for this tick.
    if (RunningCount() == 0) timer_->stop();
    Changed();
}

void RenderLauncher::Cancel(int id) {
    for (auto& job : jobs_) {
        if (job->id != id || !job->process) continue;
        // The reader is told before the process ends, so that Finished can tell a cancel from a
        // failure by the reader's phase.
        job->reader.Cancel();
        QProcess* process = job->process;
        process->terminate();
        // POV-Ray stops at the next pixel block; one that does not is made to.
        QTimer::singleShot(3000, process, [process] { process->kill(); });
        Changed();
    }
}

bool RenderLauncher::StopRendersOf(const std::string& imagePath) {
    std::vector<QProcess*> stopping;
    for (auto& job : jobs_) {
        // Only running renders writing exactly this image path are stopped.
        if (!job->process || job->imagePath != imagePath) continue;
        stopping.push_back(job->process);
        Cancel(job->id);
    }
    for (QProcess* process : stopping) {
        // finished() is delivered while waiting, so the run is marked cancelled here.
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
    // True when at least one render was stopped.
    return !stopping.empty();
}

void RenderLauncher::RemoveEnded() {
    // Only ended jobs are removed; running ones keep their ids.
    jobs_.erase(
        std::remove_if(jobs_.begin(), jobs_.end(), [](const auto& job) { return !job->Running(); }),
        jobs_.end());
    Changed();
}

void RenderLauncher::Finished(RenderJob& job, int exitCode, bool normalExit) {
    ReadLog(job);
    RenderEnded ended{job.imagePath,
                      job.logPath,
                      false,
                      job.reader.Progress().phase == RenderPhase::Cancelled,
                      {}};
    // Success needs all of these: the run was not cancelled, exited normally with code 0, and,
    // when an image was expected, left an image file. A crash or a missing image counts as a
    // failure.
    ended.succeeded =
        !ended.cancelled && normalExit && exitCode == 0 &&
        (job.imagePath.empty() || QFileInfo::exists(QString::fromStdString(job.imagePath)));
    job.reader.Finish(ended.succeeded);
    if (!ended.succeeded) {
        // Only the head and tail of the log are read: a script may have printed without end.
        ended.errorLines = PovRayErrorLines(ReadBoundedLog(job.logPath));
        // RemoveRenderLeftovers runs only for runs that did not succeed and that have an image
        // path.
        if (!job.imagePath.empty()) RemoveRenderLeftovers(job.imagePath);
    }
    SettlePreviousImage(job.imagePath, job.previousImage, ended.succeeded);
    job.previousImage.clear();
    job.elapsedMs = job.clock.elapsed();
    // deleteLater is used because this runs from the process's own finished signal. Nulling
    // process makes Running() false before the handlers run.
    job.process->deleteLater();
    job.process = nullptr;
    Changed();
    // The job's own handler takes precedence; onEnded serves jobs started without one.
    const auto handler = job.ended ? job.ended : onEnded;
    if (handler) handler(ended);
}

void RenderLauncher::Changed() {
    if (onChanged) onChanged();
}

} // namespace arbolith
