/*
 * Implements the terminal Ui of the command line. Every message, question and prompt is written to
 * the given error stream with its CRs turned into line breaks. Questions are answered from the
 * --yes setting instead of waiting for input. The progress line is redrawn in place, and
 * HideProgress ends it before any other output so that text does not run into it. Critical
 * messages and error reports are counted so that main can turn a run that claims success into a
 * failure.
 */
#include "cli/console_ui.h"

namespace arbolith::cli {

// Changes each CR, and each CR LF pair, into one LF. For example, "a\r\nb\rc" becomes "a\nb\nc". A
// lone LF is copied unchanged.
std::string ConsoleText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            // Skipping the LF after a CR keeps a CR LF pair from turning into two line breaks.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

ConsoleUi::ConsoleUi(std::ostream& err, bool answerYes, bool showProgress)
    : err_(err), answerYes_(answerYes), showProgress_(showProgress) {}

// An empty text keeps the last label, so later updates can change only the percent. The label is
// remembered even when progress is not drawn.
void ConsoleUi::ShowProgress(int percent, const std::string& text, bool) {
    if (!text.empty()) progressText_ = ConsoleText(text);
    if (!showProgress_) return;
    std::string line = progressText_;
    for (char& c : line) {
        // A line break would end the line that the next \r returns to, so line breaks become
        // spaces.
        if (c == '\n') c = ' ';
    }
    // \r goes back to the start of the line, and the trailing spaces cover what is left of a
    // longer earlier line, such as "100%" before "9%".
    err_ << "\r" << line << " " << percent << "%   " << std::flush;
    progressShown_ = true;
}

// Ends the progress line with a line break, and only when one was drawn, so later text starts on
// its own line.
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

// The default answer passed in is ignored. For example, a YesNoCancel question without --yes is
// answered Cancel, and with --yes it is answered Yes.
Answer ConsoleUi::Ask(const std::string& text, Buttons buttons, MessageIcon, const std::string&,
                      Answer) {
    HideProgress();
    // Nobody is there to ask: without --yes the answer is the one that changes nothing.
    Answer answer = Answer::Ok;
    switch (buttons) {
    case Buttons::Ok:
        answer = Answer::Ok;
        break;
    case Buttons::OkCancel:
        answer = answerYes_ ? Answer::Ok : Answer::Cancel;
        break;
    case Buttons::YesNo:
        answer = answerYes_ ? Answer::Yes : Answer::No;
        break;
    case Buttons::YesNoCancel:
    case Buttons::SaveDiscardCancel:
        answer = answerYes_ ? Answer::Yes : Answer::Cancel;
        break;
    }
    // The answer is turned into this array's index through its integer value.
    const char* names[] = {"OK", "Cancel", "Yes", "No"};
    err_ << ConsoleText(text) << "\n  -> " << names[static_cast<int>(answer)]
         << (answerYes_ ? " (--yes)" : " (--yes would answer Yes)") << "\n";
    return answer;
}

// Returns the default text unchanged. An empty default is printed as "(cancelled)" and returns the
// empty string.
std::string ConsoleUi::Input(const std::string& prompt, const std::string&,
                             const std::string& defaultText) {
    HideProgress();
    err_ << ConsoleText(prompt) << "\n  -> " << (defaultText.empty() ? "(cancelled)" : defaultText)
         << "\n";
    return defaultText;
}

} // namespace arbolith::cli
