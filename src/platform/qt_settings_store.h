#pragma once
// The settings store on QSettings: INI format per user, organisation and application "Arbolith"
// (~/.config/Arbolith/Arbolith.conf).

#include "core/settings_store.h"

#include <QSettings>

namespace arbolith {

class QtSettingsStore : public SettingsStore {
  public:
    QtSettingsStore();
    // A store in an explicit INI file (tests, --home runs that must not touch the user's file).
    explicit QtSettingsStore(const QString& iniPath);

    std::string Get(const std::string& section, const std::string& key,
                    const std::string& defaultValue) const override;
    void Set(const std::string& section, const std::string& key, const std::string& value) override;

  private:
    mutable QSettings settings_;
};

} // namespace arbolith
