#include "platform/qt_settings_store.h"

namespace arbolith {

namespace {
QString KeyOf(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + "/" + QString::fromStdString(key);
}
} // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(QSettings::IniFormat, QSettings::UserScope, "Arbolith", "Arbolith") {}

QtSettingsStore::QtSettingsStore(const QString& iniPath)
    : settings_(iniPath, QSettings::IniFormat) {}

std::string QtSettingsStore::Get(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    const QVariant value = settings_.value(KeyOf(section, key));
    if (!value.isValid()) return defaultValue;
    return value.toString().toStdString();
}

void QtSettingsStore::Set(const std::string& section, const std::string& key,
                          const std::string& value) {
    const QString name = KeyOf(section, key);
    const QString text = QString::fromStdString(value);
    // Every write rewrites the whole file; one that changes nothing is left out (the command
    // line saves its recent-file list with every scene it opens).
    if (settings_.contains(name) && settings_.value(name).toString() == text) return;
    settings_.setValue(name, text);
    settings_.sync();
}

} // namespace arbolith
