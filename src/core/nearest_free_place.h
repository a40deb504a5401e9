#pragma once
// Where a window that grew goes when it now covers another: the place nearest to where it is
// that covers none of the occupied rectangles, so it moves as little as it can rather than
// jumping to the first free corner.

#include "core/window_layout.h"

#include <optional>
#include <vector>

namespace arbolith {

// The position of rect (same size) inside the area, clear of every occupied rectangle, whose
// top-left corner is nearest to rect's; none when no such place exists.
std::optional<LayoutRect> NearestFreePlace(const LayoutRect& rect, int areaWidth, int areaHeight,
                                           const std::vector<LayoutRect>& occupied);

} // namespace arbolith
