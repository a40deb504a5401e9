/*
 * Reads and stores the copy limit in the settings, falling back to kDefaultMostCopies when none is
 * saved.
 */
#include "placement/placement_limit.h"

#include "core/options.h"

namespace arbolith {

std::int64_t MostPlacedCopies(const SettingsStore& settings) {
    return SavedMostPlacedCopies(settings).value_or(kDefaultMostCopies);
}

void SetMostPlacedCopies(SettingsStore& settings, std::int64_t copies) {
    SetSavedMostPlacedCopies(settings, copies);
}

} // namespace arbolith
