#pragma once
// Texts that show trajectory points in the Trajectories window.

#include "core/records.h"

#include <cstdint>
#include <string>

namespace arbolith {

// One line of the point list, for example
// "00001  <10.0  20.0  30.25>  <40.0  50.0  60.0>  <45.0  -10.5  0.0>  <1.4>  <1.0>".
std::string SetSubItem(std::int32_t pointNumber, const TrajectoryPoint& point);

// A point value as its field shows it: the shortest text that reads back as the same single,
// no zero before the point (".5", "1.414", "1.234E-05"). The stored value is not touched.
std::string PointFieldText(double value);

} // namespace arbolith
