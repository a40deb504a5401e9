/*
 * Formats trajectory point values as the texts of the Trajectories window. SetSubItem joins a
 * point's place, target, direction, zoom and speed into one list line. PointFieldText gives one
 * value the shortest text that reads back to the same single.
 */
#include "animation/trajectory_text.h"

#include "core/number_text.h"

#include <charconv>

namespace arbolith {

std::string SetSubItem(std::int32_t pointNumber, const TrajectoryPoint& point) {
    // Place fields show one or two decimals, so 30.25 stays "30.25". Angle, zoom and speed fields
    // show exactly one decimal.
    auto place = [](double v) { return FormatNumber(v, "##0.0#"); };
    auto angle = [](double v) { return FormatNumber(v, "##0.0"); };
    std::string line = FormatNumber(pointNumber, "00000");
    line += "  <" + place(point.PosX) + "  " + place(point.PosY) + "  " + place(point.PosZ);
    line += ">  <" + place(point.TarX) + "  " + place(point.TarY) + "  " + place(point.TarZ);
    line += ">  <" + angle(point.DirX) + "  " + angle(point.DirY) + "  " + angle(point.DirZ);
    line += ">  <" + angle(point.Zoom) + ">  <" + angle(point.Speed) + ">";
    return line;
}

std::string PointFieldText(double value) {
    // The fields read singles back, so the shortest text of the single is exact for them.
    const auto single = static_cast<float>(value);
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, single);
    std::string text(buffer, written.ptr);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    // Skips a leading minus so that "-0.5" becomes "-.5" as well. "10.5" does not start with "0."
    // and is left alone.
    const std::size_t digits = text.front() == '-' ? 1 : 0;
    // A zero value comes out as "0", which does not match "0.", so it keeps its only digit instead
    // of becoming empty.
    if (text.compare(digits, 2, "0.") == 0) text.erase(digits, 1);
    return text;
}

} // namespace arbolith
