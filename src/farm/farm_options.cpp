/*
 * Carries the Slurm render option between the settings store and the form sbatch takes. Loading
 * and saving go field by field through the settings helpers, and ToSlurmOptions splits the typed
 * text into words.
 */
#include "farm/farm_options.h"

#include "core/options.h"

#include <sstream>

namespace arbolith {

FarmOptions LoadFarmOptions(const SettingsStore& settings) {
    FarmOptions options;
    options.Enabled = SlurmRender(settings);
    options.Partition = SlurmPartition(settings);
    options.ExtraArguments = SlurmArguments(settings);
    return options;
}

void SaveFarmOptions(SettingsStore& settings, const FarmOptions& options) {
    SetSlurmOptions(settings, options.Enabled, options.Partition, options.ExtraArguments);
}

SlurmOptions ToSlurmOptions(const FarmOptions& options) {
    SlurmOptions slurm;
    std::istringstream words(options.Partition);
    // Only the first blank-separated word is kept, so " gpu extra" gives "gpu".
    words >> slurm.Partition; // a partition name has no blanks
    std::istringstream extra(options.ExtraArguments);
    // Runs of blanks give no empty words: "-t  1:00" gives two arguments.
    for (std::string word; extra >> word;) slurm.ExtraArguments.push_back(word);
    return slurm;
}

} // namespace arbolith
