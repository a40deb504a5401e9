#include "farm/farm_options.h"

#include <sstream>

namespace arbolith {

namespace {
constexpr const char* kSection = "Options";
}

FarmOptions LoadFarmOptions(const SettingsStore& settings) {
    FarmOptions options;
    options.Enabled = settings.Get(kSection, "SlurmRender", "0") == "1";
    options.Partition = settings.Get(kSection, "SlurmPartition", "");
    options.ExtraArguments = settings.Get(kSection, "SlurmArguments", "");
    return options;
}

void SaveFarmOptions(SettingsStore& settings, const FarmOptions& options) {
    settings.Set(kSection, "SlurmRender", options.Enabled ? "1" : "0");
    settings.Set(kSection, "SlurmPartition", options.Partition);
    settings.Set(kSection, "SlurmArguments", options.ExtraArguments);
}

SlurmOptions ToSlurmOptions(const FarmOptions& options) {
    SlurmOptions slurm;
    std::istringstream words(options.Partition);
    words >> slurm.Partition; // a partition name has no blanks
    std::istringstream extra(options.ExtraArguments);
    for (std::string word; extra >> word;) slurm.ExtraArguments.push_back(word);
    return slurm;
}

} // namespace arbolith
