#pragma once
// The words for a placement's result, shared by the front ends and the commands that place
// before they render.

#include "core/ui.h"
#include "placement/place_objects.h"

namespace arbolith {

// Shows a failed placement's error report, or after a complete run the copy count (above 100
// copies) and the number of copies given up.
void ReportPlacement(Ui& ui, const PlacementResult& result);

} // namespace arbolith
