/*
 * Builds the text of an ErrorReport, maps error numbers to descriptions and shows reports;
 * ErrnoReport takes its description from ProgramErrorText, so reports built from the same number
 * read the same.
 */
#include "core/error_report.h"

#include "core/ui.h"

#include <cstring>

namespace arbolith {

std::string ErrorReport::Text() const {
    // CR, not LF, separates the lines, e.g. "Bad\rError Number: 2\rModule: Load".
    std::string text =
        description + "\rError Number: " + std::to_string(number) + "\rModule: " + module;
    if (!file.empty()) text += "\rFile: " + file;
    return text;
}

std::string ProgramErrorText(int number) {
    switch (number) {
    case kErrorNotRegularFile:
        return "Not a regular file";
    case kErrorFileTooLarge:
        return "The file is too large";
    default:
        // Every number without its own case here, errno values included, is described by
        // std::strerror.
        return std::strerror(number);
    }
}

ErrorReport ErrnoReport(int errnoValue, std::string module, std::string file) {
    return ErrorReport{ProgramErrorText(errnoValue), errnoValue, std::move(module),
                       std::move(file)};
}

void ShowErrorReport(Ui& ui, const ErrorReport& report) {
    ui.Message(report.Text(), MessageIcon::None, "Arbolith");
}

} // namespace arbolith
