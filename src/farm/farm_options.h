#pragma once
// The desktop option "Render the queue on a Slurm cluster" with its partition and extra sbatch
// arguments, kept in section "Options" of the settings store.

#include "core/settings_store.h"
#include "farm/slurm.h"

#include <string>

namespace arbolith {

struct FarmOptions {
    bool Enabled = false;
    std::string Partition;
    std::string ExtraArguments; // as typed: words separated by blanks
};

FarmOptions LoadFarmOptions(const SettingsStore& settings);
void SaveFarmOptions(SettingsStore& settings, const FarmOptions& options);

// The sbatch options of the typed text: one argument per blank-separated word.
SlurmOptions ToSlurmOptions(const FarmOptions& options);

} // namespace arbolith
