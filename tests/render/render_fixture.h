#pragma once
// A small scene for the script writers: two library objects (tree.inc and pinetree.inc), three
// object sets, a handful of placed instances, fog and cloud layers, and a fixed clock.

#include "core/scene_state.h"
#include "render/render_options.h"
#include "test_files.h"

#include <ctime>
#include <string>

namespace arbolith::testing {

void MakeSmallScene(SceneState& scene, const std::string& programFolder);

// 14:05.09 - 3 February 2000
std::tm FixedTime();

// The file's text with the program folder replaced by "<HOME>", for golden files.
std::string ReadWithHome(const std::string& path, const std::string& programFolder);

} // namespace arbolith::testing
