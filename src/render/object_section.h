#pragma once
// The object section that ends a scene script: the #include lines the object sets need and one
// line of object statements per placed instance in view.

#include "core/error_report.h"
#include "core/run_outcome.h"
#include "core/scene_state.h"
#include "core/text_file.h"
#include "core/ui.h"
#include "render/render_options.h"

#include <optional>
#include <string>
#include <vector>

namespace arbolith {

// Cancelled: stopped by "Abort", the section is incomplete. Failed: a file name that cannot go
// into the script, or bad data.
struct ObjectSectionResult : RunOutcome {
    std::int64_t Total = 0; // placed instances of the scene
    std::int32_t Taken = 0; // instance lines written
};

// The #include lines of the object sets that are on: material files first, then object files,
// each distinct name once. Fails on a name that cannot stand between quotes.
std::optional<ErrorReport> CollectIncludeLines(const SceneState& scene,
                                               std::vector<std::string>& lines, Ui& ui);

// camera is the camera of the script's camera block (position, DirX/Y/Z, Zoom).
ObjectSectionResult WriteObjectSection(TextFileWriter& file, const SceneState& scene,
                                       const FrameInputs& frame, const TrajectoryPoint& camera,
                                       const RenderOptions& options, Ui& ui);

} // namespace arbolith
