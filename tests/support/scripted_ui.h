#pragma once
// A Ui for tests: records every call and answers questions and input boxes from a script.

#include "core/ui.h"

#include <deque>
#include <string>
#include <vector>

namespace arbolith::testing {

struct UiCall {
    std::string kind; // "progress", "hide", "message", "ask", "input", "beep", "busy"
    std::string text;
    MessageIcon icon = MessageIcon::None;
    int percent = 0;
};

class ScriptedUi : public Ui {
  public:
    std::deque<Answer> answers;             // next answers for Ask (else its default)
    std::deque<std::string> inputs;         // next answers for Input (else "", i.e. Cancel)
    std::vector<std::string> inputDefaults; // the text every Input offered, in order
    int cancelAfterProgressCalls = -1; // >= 0: CancelRequested turns true after that many calls
    std::vector<UiCall> calls;

    void ShowProgress(int percent, const std::string& text, bool cancelVisible) override;
    void HideProgress() override { calls.push_back({"hide", "", MessageIcon::None, 0}); }
    bool CancelRequested() override { return cancelled_; }
    void ClearCancel() override { cancelled_ = false; }
    void Message(const std::string& text, MessageIcon icon, const std::string& title) override;
    Answer Ask(const std::string& text, Buttons buttons, MessageIcon icon, const std::string& title,
               Answer defaultAnswer) override;
    std::string Input(const std::string& prompt, const std::string& title,
                      const std::string& defaultText) override;
    void Beep() override { calls.push_back({"beep", "", MessageIcon::None, 0}); }
    void SetBusy(bool busy) override {
        calls.push_back({"busy", busy ? "on" : "off", MessageIcon::None, 0});
    }

    // The texts of every message box shown, in order.
    std::vector<std::string> Messages() const;
    void Cancel() { cancelled_ = true; }

  private:
    bool cancelled_ = false;
    int progressCalls_ = 0;
};

} // namespace arbolith::testing
