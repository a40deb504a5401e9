/*
 * Qt implementation of the FileDialogs port. It uses the standard QFileDialog and QColorDialog
 * with owner_ as parent. Filters in the pipe-separated form are converted by QtFileFilter before
 * each open or save dialog.
 */
#include "ui/file_dialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QStringList>

namespace arbolith {

namespace {

// "Scene Files (*.sce)" keeps its own description; the pattern list replaces any bracketed part.
QString FilterEntry(const QString& description, const QString& patterns) {
    // For "Scene Files (*.sce)" with "*.sce", the bracket is cut off and rebuilt from the pattern
    // list, giving "Scene Files (*.sce)". Since bracket must be above 0, a description that starts
    // with '(' is kept whole.
    QString name = description.trimmed();
    const int bracket = name.lastIndexOf('(');
    if (bracket > 0 && name.endsWith(')')) name = name.left(bracket).trimmed();
    QStringList list = patterns.split(';', Qt::SkipEmptyParts);
    for (QString& pattern : list) {
        pattern = pattern.trimmed();
        // Qt's "*.*" would match only names that contain a dot, so it becomes "*".
        if (pattern == "*.*") pattern = "*";
    }
    return name + " (" + list.join(' ') + ")";
}

} // namespace

QString QtFileFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList entries;
    // Parts are taken in description/pattern pairs. A final description with no pattern after it
    // is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        entries << FilterEntry(parts[i], parts[i + 1]);
    }
    return entries.join(";;");
}

std::string QtFileDialogs::OpenFile(const std::string& title, const std::string& filter,
                                    const std::string& initialPath) {
    return QFileDialog::getOpenFileName(owner_, QString::fromStdString(title),
                                        QString::fromStdString(initialPath), QtFileFilter(filter))
        .toStdString();
}

std::string QtFileDialogs::SaveFile(const std::string& title, const std::string& filter,
                                    const std::string& initialPath) {
    return QFileDialog::getSaveFileName(owner_, QString::fromStdString(title),
                                        QString::fromStdString(initialPath), QtFileFilter(filter))
        .toStdString();
}

std::string QtFileDialogs::OpenExecutable(const std::string& title,
                                          const std::string& initialPath) {
    QFileDialog dialog(owner_, QString::fromStdString(title));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Executables on this platform have no common extension: list what may be run.
    dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    if (!initialPath.empty()) dialog.selectFile(QString::fromStdString(initialPath));
    // A cancel and an empty selection both give "", the same value the port uses for a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first().toStdString();
}

bool QtFileDialogs::ChooseColour(Colour& colour) {
    const QColor chosen =
        QColorDialog::getColor(QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)), owner_);
    // QColorDialog returns an invalid colour when the user cancels, so colour is left unchanged.
    if (!chosen.isValid()) return false;
    colour = Rgb(chosen.red(), chosen.green(), chosen.blue());
    return true;
}

} // namespace arbolith
