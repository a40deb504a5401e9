#pragma once
// The command line's Ui: messages go to stderr, questions are answered from the flags, progress
// is drawn only when stderr is a terminal.

#include "core/ui.h"

#include <ostream>

namespace arbolith::cli {

class ConsoleUi : public Ui {
  public:
    ConsoleUi(std::ostream& err, bool answerYes, bool showProgress);

    void ShowProgress(int percent, const std::string& text, bool cancelVisible) override;
    void HideProgress() override;
    bool CancelRequested() override { return false; }
    void ClearCancel() override {}
    void Message(const std::string& text, MessageIcon icon, const std::string& title) override;
    Answer Ask(const std::string& text, Buttons buttons, MessageIcon icon, const std::string& title,
               Answer defaultAnswer) override;
    std::string Input(const std::string& prompt, const std::string& title,
                      const std::string& defaultText) override;
    void Beep() override {}
    void SetBusy(bool) override {}

    void SetAnswerYes(bool yes) { answerYes_ = yes; }

    // Messages shown with the critical icon or as error reports since the last call.
    int ErrorCount() const { return errors_; }

  private:
    std::ostream& err_;
    bool answerYes_;
    bool showProgress_;
    bool progressShown_ = false;
    std::string progressText_;
    int errors_ = 0;
};

// The text with every CR turned into a line break, for a terminal.
std::string ConsoleText(const std::string& text);

} // namespace arbolith::cli
