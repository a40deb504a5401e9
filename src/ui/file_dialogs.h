#pragma once
// The standard open and save dialogs behind a small port, so that widget tests can answer them.
// Filters are written as "Description|pattern;pattern|Description|pattern"; an empty result means
// the user cancelled.

#include "core/records.h"

#include <QString>

#include <string>

class QWidget;

namespace arbolith {

class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    virtual std::string OpenFile(const std::string& title, const std::string& filter,
                                 const std::string& initialPath) = 0;
    virtual std::string SaveFile(const std::string& title, const std::string& filter,
                                 const std::string& initialPath) = 0;
    // Any executable file; initialPath names the suggested one.
    virtual std::string OpenExecutable(const std::string& title,
                                       const std::string& initialPath) = 0;
    // The colour dialog, fully opened at `colour`; a chosen colour replaces it. False when the
    // user cancelled, which leaves `colour` as it was.
    virtual bool ChooseColour(Colour& colour) = 0;
};

// Turns "Scene Files (*.sce)|*.sce|All Files (*.*)|*.*" into Qt's
// "Scene Files (*.sce);;All Files (*)".
QString QtFileFilter(const std::string& filter);

class QtFileDialogs : public FileDialogs {
  public:
    explicit QtFileDialogs(QWidget* owner = nullptr) : owner_(owner) {}
    void SetOwner(QWidget* owner) { owner_ = owner; }

    std::string OpenFile(const std::string& title, const std::string& filter,
                         const std::string& initialPath) override;
    std::string SaveFile(const std::string& title, const std::string& filter,
                         const std::string& initialPath) override;
    std::string OpenExecutable(const std::string& title, const std::string& initialPath) override;
    bool ChooseColour(Colour& colour) override;

  private:
    QWidget* owner_;
};

} // namespace arbolith
