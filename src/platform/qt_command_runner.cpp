/*
 * Runs an external program with QProcess and collects its exit code, standard output and standard
 * error, waiting at most timeoutMs_ for it to start and again for it to finish.
 */
#include "platform/qt_command_runner.h"

#include <QProcess>
#include <QStringList>

namespace arbolith {

CommandResult QtCommandRunner::Run(const std::string& program,
                                   const std::vector<std::string>& arguments) {
    CommandResult result;
    QStringList words;
    for (const auto& word : arguments) words << QString::fromStdString(word);
    QProcess process;
    process.start(QString::fromStdString(program), words);
    if (!process.waitForStarted(timeoutMs_)) {
        result.startError = process.errorString().toStdString();
        return result;
    }
    result.started = true;
    // Closing stdin gives a command that reads input an end of file instead of a wait until the
    // timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs_)) {
        // After a timeout the process is killed and given one second to exit; started stays true
        // and exitCode keeps its default.
        process.kill();
        process.waitForFinished(1000);
        result.err = "timed out";
        return result;
    }
    // A crashed process reports -1 instead of its exit code.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}

} // namespace arbolith
