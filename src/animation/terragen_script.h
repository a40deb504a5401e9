#pragma once
// Terragen scripts (.tgs): the still camera written as a one-frame script, and scripts read back
// as trajectories (one point per rendered frame).

#include "core/scene_state.h"
#include "core/ui.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace arbolith {

// Writes the scene's still camera as a script to path, replacing it. A file that cannot be
// written, or a Scenes folder path that cannot stand between quotes, is reported (module
// "ExportTerragenScript") and gives false; the previous file is then left as it was.
bool ExportTerragenScript(const SceneState& scene, const std::string& path, Ui& ui);

// The n-th (1-based) argument of an argument text, trimmed. Commas and runs of blanks both
// separate arguments; past the last argument the count starts again at the first ("1,2": the
// third is "1").
std::string GetScriptField(std::string_view text, int n);

// Reads the script at path into a new camera trajectory named after the file and, when the
// script holds sun directions and the user wants it kept, a second one named "<name>(Sun)".
// Returns false after reporting a file that cannot be read (module "ImportScript"); what was
// appended before the failure stays.
bool ImportScript(SceneState& scene, const std::string& path, Ui& ui);
// The same from the script's text; the trajectory is called name.
bool ImportScriptText(SceneState& scene, std::string_view text, const std::string& name, Ui& ui);

// Largest script the reader accepts and most frames it takes from one script.
constexpr std::uintmax_t kMaxScriptBytes = 64u << 20;
constexpr std::int32_t kMaxScriptFrames = 100000;

} // namespace arbolith
