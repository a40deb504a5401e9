/*
 * Turns POV-Ray's standard error into a RenderProgress as it arrives: Feed cuts the bytes into
 * lines at each carriage return or line feed, ReadLine matches each line's start against the
 * banners and progress lines, and Finish or Cancel sets the final phase. Once a run has ended,
 * further input is ignored and the first end stays. PhaseText, ProgressBarValue and ElapsedText
 * only format a progress or a time for display.
 */
#include "render/render_progress.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace arbolith {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The unsigned number at the start of text, the rest left in text; false when none is there.
bool TakeNumber(std::string_view& text, std::uint64_t& value) {
    // from_chars fails when no digit starts text and when the number does not fit in 64 bits;
    // either way text is left as it was.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

// text is shortened only when word matches.
bool TakeWord(std::string_view& text, std::string_view word) {
    if (!StartsWith(text, word)) return false;
    text.remove_prefix(word.size());
    return true;
}

} // namespace

bool RenderProgressReader::Ended() const {
    return progress_.phase == RenderPhase::Done || progress_.phase == RenderPhase::Failed ||
           progress_.phase == RenderPhase::Cancelled;
}

bool RenderProgressReader::Feed(std::string_view bytes) {
    if (Ended()) return false;
    // The snapshot lets the caller redraw only when some line changed the progress.
    const RenderProgress before = progress_;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        // A line wholly inside this piece is read in place; one begun in an earlier piece is
        // completed in partial_ first. A carriage return and line feed pair yields an empty line,
        // which matches nothing.
        if (partial_.empty()) {
            ReadLine(bytes.substr(start, i - start));
        } else {
            partial_.append(bytes.substr(start, i - start));
            ReadLine(partial_);
            partial_.clear();
        }
        start = i + 1;
    }
    // Only the start of a line decides what it is; a runaway line without an end is cut short.
    partial_.append(bytes.substr(start, std::min<std::size_t>(bytes.size() - start, 256)));
    if (partial_.size() > 256) partial_.resize(256);
    return !(progress_ == before);
}

void RenderProgressReader::ReadLine(std::string_view line) {
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    std::uint64_t a = 0, b = 0, percent = 0;
    if (StartsWith(line, "==== [Parsing")) {
        progress_.phase = RenderPhase::Parsing;
    } else if (StartsWith(line, "==== [Rendering")) {
        progress_.phase = RenderPhase::Tracing;
    } else if (TakeWord(line, "Parsing ") && TakeNumber(line, a)) {
        // POV-Ray 3.7 counts in thousands: "Parsing 12K tokens".
        if (TakeWord(line, "K")) a *= 1000;
        if (TakeWord(line, " tokens")) {
            progress_.phase = RenderPhase::Parsing;
            progress_.tokens = a;
        }
    } else if (TakeWord(line, "Parsed ") && TakeNumber(line, a) && TakeWord(line, " tokens")) {
        progress_.phase = RenderPhase::Parsing;
        progress_.tokens = a;
    } else if (TakeWord(line, "Mosaic preview")) {
        ReadMosaicSizes(line);
    } else if (TakeWord(line, "Rendered ") && TakeNumber(line, a) && TakeWord(line, " of ") &&
               TakeNumber(line, b) && TakeWord(line, " pixels (") && TakeNumber(line, percent)) {
        // The count starting again is the next mosaic pass.
        if (progress_.phase == RenderPhase::Tracing && a < progress_.pixelsDone &&
            progress_.pass < progress_.passes) {
            // pass stops at passes, so a count that falls more often than expected cannot push the
            // percent past 100.
            ++progress_.pass;
        }
        progress_.phase = RenderPhase::Tracing;
        progress_.pixelsDone = a;
        progress_.pixelsTotal = b;
        const std::uint64_t passPercent = std::min<std::uint64_t>(percent, 100);
        const auto passes = static_cast<std::uint64_t>(progress_.passes);
        // Each pass weighs the same: pass 3 of 5 at 40% gives (2 × 100 + 40) / 5 = 48. passes and
        // pass both start at 1 and only grow, so the division is never by zero.
        progress_.percent = static_cast<int>(
            (static_cast<std::uint64_t>(progress_.pass - 1) * 100 + passPercent) / passes);
    }
}

// "Mosaic preview.......On  (pixel sizes 16 to 1)": one pass per size, halving from the first
// to the last, and a last pass at full detail when the last size is larger than a pixel.
void RenderProgressReader::ReadMosaicSizes(std::string_view line) {
    const std::size_t at = line.find("(pixel sizes ");
    if (at == std::string_view::npos) return;
    // 13 is the length of "(pixel sizes ".
    line.remove_prefix(at + 13);
    std::uint64_t first = 0, last = 0;
    if (!TakeNumber(line, first) || !TakeWord(line, " to ") || !TakeNumber(line, last)) return;
    // A zero, a reversed range or a first size above 4096 leaves passes as it was.
    if (first == 0 || last == 0 || last > first || first > 4096) return;
    int passes = 1;
    // Sizes 16 to 1 give passes for 16, 8, 4, 2 and 1, five in all; 16 to 4 give 16, 8 and 4 plus
    // the full-detail pass added below, four.
    for (std::uint64_t size = first; size > last; size /= 2) ++passes;
    if (last > 1) ++passes;
    progress_.passes = passes;
}

void RenderProgressReader::Finish(bool succeeded) {
    // A run cancelled before its process ends stays Cancelled when Finish follows.
    if (Ended()) return;
    progress_.phase = succeeded ? RenderPhase::Done : RenderPhase::Failed;
    // A failed run keeps the percent it had reached.
    if (succeeded) progress_.percent = 100;
}

void RenderProgressReader::Cancel() {
    if (!Ended()) progress_.phase = RenderPhase::Cancelled;
}

std::string PhaseText(const RenderProgress& progress) {
    switch (progress.phase) {
    case RenderPhase::Starting:
        return "Starting";
    case RenderPhase::Parsing:
        return progress.tokens ? "Parsing: " + std::to_string(progress.tokens) + " tokens"
                               : "Parsing";
    case RenderPhase::Tracing:
        if (progress.passes > 1) {
            return "Tracing: " + std::to_string(progress.percent) + "% (pass " +
                   std::to_string(progress.pass) + " of " + std::to_string(progress.passes) + ")";
        }
        return "Tracing: " + std::to_string(progress.percent) + "%";
    case RenderPhase::Done:
        return "Done";
    case RenderPhase::Failed:
        return "Failed";
    case RenderPhase::Cancelled:
        return "Cancelled";
    }
    // Reached only for a value outside the enum.
    return {};
}

int ProgressBarValue(const RenderProgress& progress) {
    switch (progress.phase) {
    case RenderPhase::Parsing:
        return -1;
    case RenderPhase::Tracing:
    case RenderPhase::Failed:
    case RenderPhase::Cancelled:
        // A failed or cancelled run's bar stays where tracing stopped.
        return progress.percent;
    case RenderPhase::Done:
        return 100;
    case RenderPhase::Starting:
        break;
    }
    return 0;
}

std::string ElapsedText(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    // Minutes are not padded below an hour: 605 seconds gives 10:05, and 3725 gives 1:02:05.
    if (seconds < 3600) {
        std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(seconds / 60),
                      static_cast<int>(seconds % 60));
    } else {
        std::snprintf(text, sizeof text, "%lld:%02d:%02d", static_cast<long long>(seconds / 3600),
                      static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    }
    return text;
}

} // namespace arbolith
