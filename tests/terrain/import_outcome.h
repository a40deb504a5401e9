#pragma once
// How a terrain import or read ended, in words, so that a table of cases can name what it
// expects and a failed check shows what happened.

#include "terrain/terrain_import.h"

#include <string>

namespace arbolith::testing {

inline std::string Outcome(const TerrainImportResult& result) {
    switch (result.Status) {
    case RunStatus::Failed:
        return result.Refused ? "refused" : "failed";
    case RunStatus::Cancelled:
        return "cancelled";
    case RunStatus::Done:
        break;
    }
    if (result.Missing) return "missing";
    return result.Flat ? "flat" : "loaded";
}

// The description of a failure's report, "" when there is none.
inline std::string Reason(const RunOutcome& outcome) {
    return outcome.Error ? outcome.Error->description : "";
}

} // namespace arbolith::testing
