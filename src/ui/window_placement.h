#pragma once
// Window positions and sizes in the settings store (section "Settings", pixels, written as the
// text of a single). A window that is minimised when it closes keeps its stored position.

#include <QRect>

#include <string>

class QWidget;

namespace arbolith {

class SettingsStore;

// Reads <prefix>Left and <prefix>Top (default 0).
QPoint StoredPosition(const SettingsStore& store, const std::string& prefix);
// True when the window's position has been stored (and not cleared since).
bool HasStoredPosition(const SettingsStore& store, const std::string& prefix);
// Forgets the stored position, so the window takes its place in the default layout.
void ClearStoredPosition(SettingsStore& store, const std::string& prefix);
// Writes the window's position unless it is minimised.
void StorePosition(SettingsStore& store, const std::string& prefix, const QWidget& window);

// The main window also keeps its size: MainLeft, MainTop, MainWidth, MainHeight.
QRect StoredMainGeometry(const SettingsStore& store);
void StoreMainGeometry(SettingsStore& store, const QWidget& window);

} // namespace arbolith
