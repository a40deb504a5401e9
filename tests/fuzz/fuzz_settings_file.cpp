// The settings file (INI groups of key=value, as Qt writes it) and every value the core reads
// from it: recent files, the placement limit, the render limits, the farm options, the POV-Ray
// path and the sandbox switch. Qt's own INI reading is not ours to fuzz; the values are.

#include "core/recent_files.h"
#include "core/scene_defaults.h"
#include "core/settings_store.h"
#include "core/text_file.h"
#include "farm/farm_options.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "placement/placement_limit.h"
#include "render/pov_launcher.h"
#include "render/render_limits.h"
#include "scratch_files.h"

namespace arbolith::fuzz {

int FuzzSettingsFile(const std::uint8_t* data, std::size_t size) {
    MemorySettingsStore store;
    // Without a saved path the search along PATH would run on every input.
    store.Set("Options", "POV-Path", "/usr/bin/povray");
    std::string section = "General";
    for (const std::string& line : SplitLines(AsText(data, size))) {
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            store.Set(section, line.substr(0, equals), line.substr(equals + 1));
    }

    // Made once: a whole scene state allocates its terrain grids, which would cost far more than
    // reading the settings. Every run overwrites all the recent files.
    static SceneState scene = [] {
        SceneState fresh;
        ApplyStartupDefaults(fresh, ScratchFolder());
        return fresh;
    }();
    LoadRecentFiles(scene, store);
    MostPlacedCopies(store);
    const RenderLimits limits = RenderLimitsOf(store);
    LimitedCommand(limits, "/usr/bin/prlimit", PovRayPath(store), PovRayArguments("scene.ini"));
    DescribeLimits(limits);
    ToSlurmOptions(LoadFarmOptions(store));
    SandboxEnabled(store);
    return 0;
}

} // namespace arbolith::fuzz
