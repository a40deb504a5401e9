#pragma once
// The Ui port with real dialogs: message boxes, questions, input boxes, the progress window, the
// busy cursor and the beep.

#include "core/ui.h"

#include <QPointer>
#include <QString>

class QWidget;

namespace arbolith {

class frmProgress;

// The program's texts use CR alone as the line break.
QString DisplayText(const std::string& text);

class QtUi : public Ui {
  public:
    explicit QtUi(QWidget* owner = nullptr) : owner_(owner) {}
    ~QtUi() override;
    // Dialogs are owned by (and centred on) the main window once it exists.
    void SetOwner(QWidget* owner);

    void ShowProgress(int percent, const std::string& text, bool cancelVisible) override;
    void HideProgress() override;
    bool CancelRequested() override;
    void ClearCancel() override;
    void Message(const std::string& text, MessageIcon icon, const std::string& title) override;
    Answer Ask(const std::string& text, Buttons buttons, MessageIcon icon, const std::string& title,
               Answer defaultAnswer) override;
    std::string Input(const std::string& prompt, const std::string& title,
                      const std::string& defaultText) override;
    void Beep() override;
    void SetBusy(bool busy) override;

    // Unattended runs (screenshots) print messages to stderr and take every default answer
    // instead of waiting for a click.
    void SetUnattended(bool unattended) { unattended_ = unattended; }

    // The progress window, created on first use.
    frmProgress& Progress();

  private:
    QWidget* owner_;
    QPointer<frmProgress> progress_;
    int busyDepth_ = 0;
    bool unattended_ = false;
};

} // namespace arbolith
