#include "placement/placement_limit.h"

#include "core/settings_store.h"

#include <cstdlib>
#include <string>

namespace arbolith {

namespace {
constexpr const char* kSection = "Options";
constexpr const char* kKey = "MostPlacedCopies";
} // namespace

std::int64_t MostPlacedCopies(const SettingsStore& settings) {
    const std::string saved = settings.Get(kSection, kKey, "");
    char* end = nullptr;
    const long long value = std::strtoll(saved.c_str(), &end, 10);
    if (saved.empty() || *end != '\0' || value < 1) return kDefaultMostCopies;
    return value;
}

void SetMostPlacedCopies(SettingsStore& settings, std::int64_t copies) {
    settings.Set(kSection, kKey, std::to_string(copies));
}

} // namespace arbolith
