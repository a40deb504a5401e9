#pragma once
// The render options and pass type shared by the script, render, queue and animate commands.

#include "cli/arguments.h"
#include "core/scene_state.h"
#include "render/render_options.h"

#include <set>
#include <string>

namespace arbolith::cli {

const std::set<std::string>& RenderOptionFlags();
extern const char* const kRenderTypeHelp;    // --type, for the commands that take it
extern const char* const kRenderOptionsHelp; // the switches of RenderOptionFlags

RenderOptions RenderOptionsFrom(const Arguments& args, bool autoRender);
// --type N sets the pass to write (0 POV-Ray only .. 4 false-shadows mask).
void ApplyRenderType(SceneState& scene, const Arguments& args);

} // namespace arbolith::cli
