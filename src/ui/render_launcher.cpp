#include "ui/render_launcher.h"

#include "core/text_file.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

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

RenderLauncher::~RenderLauncher() {
    // Renders outlive the program: their processes are let go rather than killed.
    for (QProcess* process : findChildren<QProcess*>()) {
        if (process->state() == QProcess::NotRunning) continue;
        process->disconnect();
        process->setParent(nullptr);
    }
}

void RenderLauncher::ExpectImage(const std::string& imagePath, const std::string& logPath) {
    imagePath_ = imagePath;
    logPath_ = logPath;
}

bool RenderLauncher::Start(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& workingFolder, std::string& error) {
    auto* process = new QProcess(this);
    QStringList list;
    for (const auto& argument : arguments) list << QString::fromStdString(argument);
    process->setProgram(QString::fromStdString(program));
    process->setArguments(list);
    process->setWorkingDirectory(QString::fromStdString(workingFolder));
    process->setProcessChannelMode(QProcess::MergedChannels);
    if (!logPath_.empty()) process->setStandardOutputFile(QString::fromStdString(logPath_));
    process->setStandardInputFile(QProcess::nullDevice());

    RenderEnded job{imagePath_, logPath_, false, {}};
    connect(process, &QProcess::finished, this,
            [this, process, job](int exitCode, QProcess::ExitStatus status) mutable {
                job.succeeded = status == QProcess::NormalExit && exitCode == 0 &&
                                (job.imagePath.empty() ||
                                 QFileInfo::exists(QString::fromStdString(job.imagePath)));
                if (!job.succeeded) {
                    std::vector<std::string> lines;
                    int errnoValue = 0;
                    std::string log;
                    if (ReadTextLines(job.logPath, lines, errnoValue)) {
                        for (const auto& line : lines) log += line + "\n";
                    }
                    job.errorLines = PovRayErrorLines(log);
                }
                process->deleteLater();
                if (onEnded) onEnded(job);
            });
    process->start();
    if (!process->waitForStarted(5000)) {
        error = process->errorString().toStdString();
        delete process;
        return false;
    }
    return true;
}

} // namespace arbolith
