#include "cli/console_ui.h"

namespace arbolith::cli {

std::string ConsoleText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

ConsoleUi::ConsoleUi(std::ostream& err, bool answerYes, bool showProgress)
    : err_(err), answerYes_(answerYes), showProgress_(showProgress) {}

void ConsoleUi::ShowProgress(int percent, const std::string& text, bool) {
    if (!text.empty()) progressText_ = ConsoleText(text);
    if (!showProgress_) return;
    std::string line = progressText_;
    for (char& c : line) {
        if (c == '\n') c = ' ';
    }
    err_ << "\r" << line << " " << percent << "%   " << std::flush;
    progressShown_ = true;
}

void ConsoleUi::HideProgress() {
    if (progressShown_) err_ << "\n" << std::flush;
    progressShown_ = false;
}

void ConsoleUi::Message(const std::string& text, MessageIcon icon, const std::string&) {
    HideProgress();
    // Error reports carry "Error Number:"; they and critical messages count as failures.
    if (icon == MessageIcon::Critical || text.find("\rError Number: ") != std::string::npos) {
        ++errors_;
    }
    err_ << ConsoleText(text) << "\n";
}

Answer ConsoleUi::Ask(const std::string& text, Buttons buttons, MessageIcon, const std::string&,
                      Answer defaultAnswer) {
    HideProgress();
    Answer answer = defaultAnswer;
    if (answerYes_) {
        answer = buttons == Buttons::OkCancel || buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
    }
    const char* names[] = {"OK", "Cancel", "Yes", "No"};
    err_ << ConsoleText(text) << "\n  -> " << names[static_cast<int>(answer)]
         << (answerYes_ ? " (--yes)" : " (default; --yes answers Yes)") << "\n";
    return answer;
}

std::string ConsoleUi::Input(const std::string& prompt, const std::string&,
                             const std::string& defaultText) {
    HideProgress();
    err_ << ConsoleText(prompt) << "\n  -> " << (defaultText.empty() ? "(cancelled)" : defaultText)
         << "\n";
    return defaultText;
}

} // namespace arbolith::cli
