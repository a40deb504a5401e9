/*
 * Starts a program detached through QProcess in the given working folder, returning false with an
 * error text when it cannot be started.
 */
#include "platform/qt_process_launcher.h"

#include <QProcess>
#include <QStringList>

namespace arbolith {

bool QtProcessLauncher::Start(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& workingFolder, std::string& error) {
    QProcess process;
    process.setProgram(QString::fromStdString(program));
    QStringList list;
    for (const auto& argument : arguments) list << QString::fromStdString(argument);
    process.setArguments(list);
    process.setWorkingDirectory(QString::fromStdString(workingFolder));
    qint64 pid = 0;
    if (process.startDetached(&pid)) return true;
    error = process.errorString().toStdString();
    // errorString can come back empty; a message naming the program is used instead.
    if (error.empty()) error = "The program could not be started: " + program;
    return false;
}

} // namespace arbolith
