/*
 * Turns the --frames text of the command line into a mask of selected frames. Each comma-separated
 * part is a single frame or a range A-B, and every number must be a whole number from 1 up. Any
 * malformed part or frame out of range throws UsageError, which main reports with the command's
 * help.
 */
#include "cli/frame_list.h"

#include "cli/arguments.h"
#include "core/number_text.h"

namespace arbolith::cli {

namespace {

// Accepts only whole numbers of 1 or more. For example, "2.5" and "0" are usage errors, and "7"
// gives 7.
int FrameNumber(const std::string& text) {
    const auto number = ParseNumber(text);
    // Comparing the number with its int cast rejects fractions.
    if (!number || *number < 1 || *number != static_cast<int>(*number)) {
        throw UsageError("--frames takes frame numbers and ranges such as 1-120 or 5,10,15");
    }
    return static_cast<int>(*number);
}

} // namespace

// Marks the frames of a list such as "1-10,15,20-22"; frames past the end are a usage error.
std::vector<bool> SelectFrames(const std::string& list, std::size_t frameCount) {
    std::vector<bool> selected(frameCount, false);
    std::size_t start = 0;
    // The test uses <= so that the last part, after the final comma, is also read. An empty list
    // or a trailing comma gives an empty part, which goes through FrameNumber like any other.
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        const std::string part = list.substr(start, end - start);
        const auto dash = part.find('-');
        const int first = FrameNumber(part.substr(0, dash));
        // For "20-22", first is 20 and last is 22. For a part without a dash, the frame is both
        // first and last.
        const int last = dash == std::string::npos ? first : FrameNumber(part.substr(dash + 1));
        // FrameNumber already ensures first >= 1, so checking only the upper bound keeps every
        // index inside the vector. A reversed range such as "9-3" is also refused.
        if (last < first || static_cast<std::size_t>(last) > frameCount) {
            throw UsageError("--frames: the animation has frames 1 to " +
                             std::to_string(frameCount));
        }
        for (int frame = first; frame <= last; ++frame) {
            // Frame numbers start at 1 and the mask starts at 0. For example, "1-3,5" with 10
            // frames marks indices 0, 1, 2 and 4. Frames listed twice are simply marked again.
            selected[static_cast<std::size_t>(frame - 1)] = true;
        }
        start = end + 1;
    }
    return selected;
}

} // namespace arbolith::cli
