#pragma once
// The render options and pass type shared by the script, render, queue and animate commands.

#include "cli/arguments.h"
#include "core/scene_state.h"
#include "core/settings_store.h"
#include "render/render_options.h"

#include <set>
#include <string>

namespace arbolith::cli {

const std::set<std::string>& RenderOptionFlags();
extern const char* const kRenderTypeHelp;    // --type, for the commands that take it
extern const char* const kRenderOptionsHelp; // the switches of RenderOptionFlags

extern const char* const kRenderLimitsHelp; // --memory-limit, --file-size-limit, --open-files
const std::set<std::string>& RenderLimitOptions();

// The settings with the limits of the command line in place of the saved ones, for one run.
class LimitedSettings : public SettingsStore {
  public:
    LimitedSettings(SettingsStore& base, const Arguments& args) : base_(base), args_(args) {}
    std::string Get(const std::string& section, const std::string& key,
                    const std::string& defaultValue) const override;
    void Set(const std::string& section, const std::string& key,
             const std::string& value) override {
        base_.Set(section, key, value);
    }

  private:
    SettingsStore& base_;
    const Arguments& args_;
};

RenderOptions RenderOptionsFrom(const Arguments& args, bool autoRender);
// --type N sets the pass to write (0 POV-Ray only .. 4 false-shadows mask).
void ApplyRenderType(SceneState& scene, const Arguments& args);

} // namespace arbolith::cli
