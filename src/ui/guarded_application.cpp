/*
 * Wraps every event delivery in a try block, so an exception thrown by a handler is written to
 * stderr and, when a Ui is set, shown in one message box. The event then counts as unhandled, and
 * the program goes on. The report itself is guarded, so a failing message box cannot throw out of
 * notify.
 */
#include "ui/guarded_application.h"

#include "core/ui.h"

#include <exception>
#include <iostream>

namespace arbolith {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        Report(error.what());
    } catch (...) {
        Report("unknown error");
    }
    // This is reached only after a caught exception; false tells Qt the event was not handled.
    return false;
}

std::string GuardedApplication::EscapedErrorText(const std::string& what) {
    return "An internal error stopped the last step: " + what +
           "\r\rThe program and the scene are kept. Save the scene under a new name to be safe.";
}

void GuardedApplication::Report(const std::string& what) {
    std::cerr << "arbolith: an exception escaped an event: " << what << "\n";
    // A fault that repeats while its box is open (a timer) must not stack boxes.
    if (!ui_ || reporting_) return;
    // While set, any further fault is only logged, so a repeating fault opens one box at a time.
    reporting_ = true;
    try {
        ui_->Message(EscapedErrorText(what), MessageIcon::Critical, "Arbolith");
    } catch (...) {
        std::cerr << "arbolith: the report itself failed\n";
    }
    reporting_ = false;
}

} // namespace arbolith
