#include "animation/trajectory_text.h"

#include "core/number_text.h"

namespace arbolith {

std::string SetSubItem(std::int32_t pointNumber, const TrajectoryPoint& point) {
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
    std::string text = SForm(value);
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

} // namespace arbolith
