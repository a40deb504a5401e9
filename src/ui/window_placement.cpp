/*
 * Keeps window positions, and the main window's full geometry, as numbers in the settings store's
 * "Settings" section, under a prefix followed by Left, Top, Width or Height. Every read goes
 * through ReadInt, which falls back to a default for any stored text that does not parse to a
 * finite value within a million. Writes skip minimised windows.
 */
#include "ui/window_placement.h"

#include "core/number_text.h"
#include "core/settings_store.h"

#include <QWidget>

#include <cmath>

namespace arbolith {

namespace {

constexpr const char* kSection = "Settings";

// The default is passed as the store's fallback text, and whatever comes back is parsed. A parsed
// 12.6 is rounded to 13, while an infinite or out-of-range value gives defaultValue.
int ReadInt(const SettingsStore& store, const std::string& key, int defaultValue) {
    const std::string text = store.Get(kSection, key, std::to_string(defaultValue));
    const float value = LeadingSingle(text);
    if (!std::isfinite(value) || std::fabs(value) > 1e6f) return defaultValue;
    return static_cast<int>(std::lround(value));
}

void WriteInt(SettingsStore& store, const std::string& key, int value) {
    store.Set(kSection, key, NumberToText(static_cast<float>(value)));
}

// The stored defaults were given in 1/1440 inch; at 96 pixels per inch that is 15 per pixel.
constexpr int kMainDefaultPosition = 1000 / 15;
// 1000 / 15 above is 66 and 6500 / 15 is 433 pixels, both by integer division.
constexpr int kMainDefaultSize = 6500 / 15;

} // namespace

// Both keys must be non-empty; ClearStoredPosition writes empty text, which makes this false
// again.
bool HasStoredPosition(const SettingsStore& store, const std::string& prefix) {
    return !store.Get(kSection, prefix + "Left", "").empty() &&
           !store.Get(kSection, prefix + "Top", "").empty();
}

void ClearStoredPosition(SettingsStore& store, const std::string& prefix) {
    store.Set(kSection, prefix + "Left", "");
    store.Set(kSection, prefix + "Top", "");
}

QPoint StoredPosition(const SettingsStore& store, const std::string& prefix) {
    return {ReadInt(store, prefix + "Left", 0), ReadInt(store, prefix + "Top", 0)};
}

void StorePosition(SettingsStore& store, const std::string& prefix, const QWidget& window) {
    if (window.isMinimized()) return;
    WriteInt(store, prefix + "Left", window.x());
    WriteInt(store, prefix + "Top", window.y());
}

// Width and height are held to at least 200 and 150 pixels, so a tiny or negative stored size
// still gives a usable window; missing values give 66, 66, 433 by 433.
QRect StoredMainGeometry(const SettingsStore& store) {
    return {ReadInt(store, "MainLeft", kMainDefaultPosition),
            ReadInt(store, "MainTop", kMainDefaultPosition),
            std::max(200, ReadInt(store, "MainWidth", kMainDefaultSize)),
            std::max(150, ReadInt(store, "MainHeight", kMainDefaultSize))};
}

void StoreMainGeometry(SettingsStore& store, const QWidget& window) {
    if (window.isMinimized()) return;
    // The normal geometry: the window opens maximised, but its restored size is what we keep.
    const QRect normal = window.isMaximized() ? window.normalGeometry() : window.geometry();
    WriteInt(store, "MainLeft", normal.x());
    WriteInt(store, "MainTop", normal.y());
    WriteInt(store, "MainWidth", normal.width());
    WriteInt(store, "MainHeight", normal.height());
}

} // namespace arbolith
