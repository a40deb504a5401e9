#pragma once
// The per-user settings store, addressed by section and key; every value is text. A missing key
// yields the caller's default and the store never fails visibly.

#include <map>
#include <string>

namespace arbolith {

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual std::string Get(const std::string& section, const std::string& key,
                            const std::string& defaultValue) const = 0;
    virtual void Set(const std::string& section, const std::string& key,
                     const std::string& value) = 0;
};

// In-memory store for tests and runs that must not touch the user's settings.
class MemorySettingsStore : public SettingsStore {
  public:
    std::string Get(const std::string& section, const std::string& key,
                    const std::string& defaultValue) const override {
        auto it = values_.find(section + "/" + key);
        return it == values_.end() ? defaultValue : it->second;
    }
    void Set(const std::string& section, const std::string& key,
             const std::string& value) override {
        values_[section + "/" + key] = value;
    }

  private:
    std::map<std::string, std::string> values_;
};

} // namespace arbolith
