/*
 * Turns a placement result into messages: the error report when there is one, otherwise counts
 * only for a complete, freshly made placement.
 */
#include "placement/placement_report.h"

#include <string>

namespace arbolith {

void ReportPlacement(Ui& ui, const PlacementResult& result) {
    if (result.Error) {
        ShowErrorReport(ui, *result.Error);
        return;
    }
    if (result.Status != RunStatus::Done || result.AlreadyCurrent) return;
    // Small placements are not announced; only more than 100 placed copies earn a message.
    if (result.Placed > 100) {
        ui.Message("Total Stationary Objects Count: " + std::to_string(result.Placed),
                   MessageIcon::Information);
    }
    if (result.Failures > 0) {
        ui.Message(std::to_string(result.Failures) +
                       " objects were not able to be included in the scene.\r"
                       "This is due to the Objects' Height, Slope or Water distribution "
                       "parameters not being compatible with the surrounding terrain).",
                   MessageIcon::Exclamation);
    }
}

} // namespace arbolith
