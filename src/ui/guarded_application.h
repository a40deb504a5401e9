#pragma once
// The application object with one guard where events are delivered: an exception that escapes
// a slot or an event handler is reported instead of ending the program, so the scene survives.

#include <QApplication>

#include <functional>
#include <string>

namespace arbolith {

class Ui;

class GuardedApplication : public QApplication {
  public:
    GuardedApplication(int& argc, char** argv);

    // Where the guard reports; without a Ui the report goes to stderr.
    void SetReportUi(Ui* ui) { ui_ = ui; }

    bool notify(QObject* receiver, QEvent* event) override;

    // The text shown for an exception that escaped an event.
    static std::string EscapedErrorText(const std::string& what);

  private:
    void Report(const std::string& what);

    Ui* ui_ = nullptr;
    bool reporting_ = false;
};

} // namespace arbolith
