#pragma once
// The standard error report: description, "Error Number: ", "Module: " and, for file
// operations, "File: ", separated by CR.

#include <string>

namespace arbolith {

class Ui;

struct ErrorReport {
    std::string description;
    int number = 0;
    std::string module;
    std::string file; // empty: no "File: " line

    std::string Text() const;
};

// An error report from an errno value or a program number (description from ProgramErrorText).
ErrorReport ErrnoReport(int errnoValue, std::string module, std::string file = {});

// The program's own error numbers for format errors (outside the errno range).
enum ProgramError : int {
    kErrorBadFormat = 1001,
    kErrorUnexpectedEnd = 1002,
    kErrorBadValue = 1003,
    kErrorUnsafePath = 1004,
    kErrorNotRegularFile = 1005, // a directory, device, pipe or socket where a file was expected
    kErrorFileTooLarge = 1006,
};

// The description of an errno value or of one of the program's own numbers.
std::string ProgramErrorText(int number);

// Shows the report through the Ui as a plain message box.
void ShowErrorReport(Ui& ui, const ErrorReport& report);

} // namespace arbolith
