#include "ui/render_launcher.h"

#include "core/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <deque>

namespace arbolith {

namespace {

bool ExplainsFailure(const std::string& line) {
    std::string lower;
    for (char c : line) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // POV-Ray 3.7 warns about every old INI option it still accepts; those explain nothing.
    if (lower.find("no longer used") != std::string::npos) return false;
    for (const char* word : {"error", "fatal", "failed", "cannot", "not found", "line "}) {
        if (lower.find(word) != std::string::npos) return true;
    }
    return false;
}

} // namespace

std::string PovRayErrorLines(const std::string& log, int maxLines) {
    const std::vector<std::string> lines = SplitLines(log);
    std::deque<std::string> kept;
    for (const std::string& line : lines) {
        if (line.empty() || !ExplainsFailure(line)) continue;
        kept.push_back(line);
        if (static_cast<int>(kept.size()) > maxLines) kept.pop_front();
    }
    if (kept.empty()) {
        // Nothing recognisable: the end of the log says most.
        for (auto it = lines.rbegin(); it != lines.rend() && static_cast<int>(kept.size()) < maxLines; ++it) {
            if (!it->empty()) kept.push_front(*it);
        }
    }
    std::string text;
    for (const std::string& line : kept) text += (text.empty() ? "" : "\r") + line;
    return text;
}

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
        if (job->id == id) return job.get();
    }
    return nullptr;
}

int RenderLauncher::RunningCount() const {
    return static_cast<int>(std::count_if(jobs_.begin(), jobs_.end(),
                                          [](const auto& job) { return job->Running(); }));
}

bool RenderLauncher::Start(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& workingFolder, std::string& error) {
    auto job = std::make_unique<RenderJob>();
    job->id = nextId_++;
    job->imagePath = imagePath_;
    job->logPath = logPath_;
    job->ended = std::move(nextEnded_);
    nextEnded_ = {};
    const std::string name = !imagePath_.empty() ? imagePath_ : logPath_;
    job->label = QFileInfo(QString::fromStdString(name)).completeBaseName().toStdString();

    auto* process = new QProcess(this);
    QStringList list;
    for (const auto& argument : arguments) list << QString::fromStdString(argument);
    process->setProgram(QString::fromStdString(program));
    process->setArguments(list);
    process->setWorkingDirectory(QString::fromStdString(workingFolder));
    process->setProcessChannelMode(QProcess::MergedChannels);
    if (!logPath_.empty()) {
        // A log left from an earlier render must not be read as this one's.
        QFile::remove(QString::fromStdString(logPath_));
        process->setStandardOutputFile(QString::fromStdString(logPath_));
    }
    process->setStandardInputFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(5000)) {
        error = process->errorString().toStdString();
        delete process;
        return false;
    }
    job->process = process;
    job->clock.start();
    RenderJob* raw = job.get();
    jobs_.push_back(std::move(job));
    connect(process, &QProcess::finished, this,
            [this, raw](int exitCode, QProcess::ExitStatus status) {
                Finished(*raw, exitCode, status == QProcess::NormalExit);
            });
    if (!timer_->isActive()) timer_->start();
    if (onStarted) onStarted(*raw);
    Changed();
    return true;
}

void RenderLauncher::ReadLog(RenderJob& job) {
    if (job.logPath.empty()) return;
    QFile log(QString::fromStdString(job.logPath));
    if (!log.open(QIODevice::ReadOnly) || log.size() <= static_cast<qint64>(job.logRead)) return;
    log.seek(static_cast<qint64>(job.logRead));
    const QByteArray bytes = log.readAll();
    job.logRead += static_cast<std::uint64_t>(bytes.size());
    job.reader.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void RenderLauncher::Poll() {
    for (auto& job : jobs_) {
        if (job->process) ReadLog(*job);
    }
    if (RunningCount() == 0) timer_->stop();
    Changed();
}

void RenderLauncher::Cancel(int id) {
    for (auto& job : jobs_) {
        if (job->id != id || !job->process) continue;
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
    return !stopping.empty();
}

void RenderLauncher::RemoveEnded() {
    jobs_.erase(std::remove_if(jobs_.begin(), jobs_.end(),
                               [](const auto& job) { return !job->Running(); }),
                jobs_.end());
    Changed();
}

void RenderLauncher::Finished(RenderJob& job, int exitCode, bool normalExit) {
    ReadLog(job);
    RenderEnded ended{job.imagePath, job.logPath, false, job.reader.Progress().phase ==
                                                             RenderPhase::Cancelled, {}};
    ended.succeeded = !ended.cancelled && normalExit && exitCode == 0 &&
                      (job.imagePath.empty() ||
                       QFileInfo::exists(QString::fromStdString(job.imagePath)));
    job.reader.Finish(ended.succeeded);
    if (!ended.succeeded) {
        std::vector<std::string> lines;
        int errnoValue = 0;
        std::string log;
        if (ReadTextLines(job.logPath, lines, errnoValue)) {
            for (const auto& line : lines) log += line + "\n";
        }
        ended.errorLines = PovRayErrorLines(log);
    }
    job.elapsedMs = job.clock.elapsed();
    job.process->deleteLater();
    job.process = nullptr;
    Changed();
    const auto handler = job.ended ? job.ended : onEnded;
    if (handler) handler(ended);
}

void RenderLauncher::Changed() {
    if (onChanged) onChanged();
}

} // namespace arbolith
