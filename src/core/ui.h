#pragma once
// Everything an engine shows the user goes through this port. The desktop program shows real
// dialogs, the command line prints and answers from its flags, tests script the answers.
// Texts use "\r" as the line break; front ends show it as a new line.

#include <string>

namespace arbolith {

enum class MessageIcon { None, Information, Exclamation, Critical, Question };
// SaveDiscardCancel answers Yes for Save and No for Discard.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, SaveDiscardCancel };
enum class Answer { Ok, Cancel, Yes, No };

class Ui {
  public:
    virtual ~Ui() = default;

    // Shows the progress window at percent. A non-empty text starts an operation: it sets the
    // label, shows or hides "Abort" and clears the cancel flag. Pending events are processed.
    virtual void ShowProgress(int percent, const std::string& text, bool cancelVisible) = 0;
    virtual void HideProgress() = 0;
    // Set by "Abort"; long loops poll it.
    virtual bool CancelRequested() = 0;
    // A command that polls the flag before it shows any progress clears it first, so that an
    // "Abort" of an earlier command cannot stop it.
    virtual void ClearCancel() = 0;

    virtual void Message(const std::string& text, MessageIcon icon = MessageIcon::None,
                         const std::string& title = "Arbolith") = 0;
    virtual Answer Ask(const std::string& text, Buttons buttons,
                       MessageIcon icon = MessageIcon::Question,
                       const std::string& title = "Arbolith",
                       Answer defaultAnswer = Answer::Yes) = 0;
    // Returns "" when the user cancels; an empty answer counts as Cancel.
    virtual std::string Input(const std::string& prompt, const std::string& title,
                              const std::string& defaultText) = 0;
    virtual void Beep() = 0;
    virtual void SetBusy(bool busy) = 0;
};

// A Ui that shows nothing and answers every question with its default (library use, benches).
class SilentUi : public Ui {
  public:
    void ShowProgress(int, const std::string&, bool) override {}
    void HideProgress() override {}
    bool CancelRequested() override { return false; }
    void ClearCancel() override {}
    void Message(const std::string&, MessageIcon, const std::string&) override {}
    Answer Ask(const std::string&, Buttons, MessageIcon, const std::string&,
               Answer defaultAnswer) override {
        return defaultAnswer;
    }
    std::string Input(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
    void Beep() override {}
    void SetBusy(bool) override {}
};

// Lets a progress update through only when its whole percentage changed: at most a hundred
// updates however long the loop, so the window never dominates it.
class ProgressThrottle {
  public:
    // True when the percentage changed since the last update that was let through.
    bool ShouldUpdate(int percent) {
        if (percent == last_) return false;
        last_ = percent;
        return true;
    }

  private:
    int last_ = -1;
};

} // namespace arbolith
