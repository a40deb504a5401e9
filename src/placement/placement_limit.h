#pragma once
// The most copies one placement may make, kept in the Options. Copies are held in memory and
// written into the scene script, so a Density typed a few digits too long must be refused before
// anything is placed, not when memory runs out.

#include <cstdint>

namespace arbolith {

class SettingsStore;

constexpr std::int64_t kDefaultMostCopies = 2'000'000;

// The saved limit (section "Options", key "MostPlacedCopies"), else the default.
std::int64_t MostPlacedCopies(const SettingsStore& settings);
void SetMostPlacedCopies(SettingsStore& settings, std::int64_t copies);

} // namespace arbolith
