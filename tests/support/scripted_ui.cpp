/*
 * Implements the scripted test Ui. Every call is appended to calls in order. Ask and Input take
 * their answers from the front of their queues. Cancellation is driven by a count of progress
 * calls.
 */
#include "scripted_ui.h"

namespace arbolith::testing {

void ScriptedUi::ShowProgress(int percent, const std::string& text, bool) {
    // A progress call with text starts a new run, so it clears any cancel left from before; the
    // count check below can still set it again in the same call.
    if (!text.empty()) cancelled_ = false;
    calls.push_back({"progress", text, MessageIcon::None, percent});
    ++progressCalls_;
    // The count includes this call: with cancelAfterProgressCalls = 2, calls one and two leave
    // cancelled_ alone and the third sets it.
    if (cancelAfterProgressCalls >= 0 && progressCalls_ > cancelAfterProgressCalls) {
        cancelled_ = true;
    }
}

void ScriptedUi::Message(const std::string& text, MessageIcon icon, const std::string&) {
    calls.push_back({"message", text, icon, 0});
}

Answer ScriptedUi::Ask(const std::string& text, Buttons, MessageIcon icon, const std::string&,
                       Answer defaultAnswer) {
    calls.push_back({"ask", text, icon, 0});
    // An empty queue hands back the caller's own default; Input's empty queue gives an empty
    // string instead.
    if (answers.empty()) return defaultAnswer;
    Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::string ScriptedUi::Input(const std::string& prompt, const std::string&,
                              const std::string& defaultText) {
    calls.push_back({"input", prompt, MessageIcon::None, 0});
    inputDefaults.push_back(defaultText);
    if (inputs.empty()) return {};
    std::string answer = inputs.front();
    inputs.pop_front();
    return answer;
}

std::vector<std::string> ScriptedUi::Messages() const {
    std::vector<std::string> texts;
    for (const auto& call : calls) {
        if (call.kind == "message") texts.push_back(call.text);
    }
    return texts;
}

} // namespace arbolith::testing
