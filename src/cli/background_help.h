#pragma once
// What the command line says when a merge would find no background: the missing file and the
// commands that make it.

#include "cli/cli_session.h"

#include <string>
#include <vector>

namespace arbolith::cli {

// The background file a merge of these frames (empty: the still image) reads and does not find,
// or "" when every one is there.
std::string MissingBackgroundOf(const SceneState& scene, const std::vector<int>& frames,
                                bool bitmap);

// The missing file and how to make it. sceneFile, frameList ("" for the still image) and
// cameraPath ("" when not known) go into the commands shown.
std::string MissingBackgroundHelp(const std::string& missing, const std::string& sceneFile,
                                  const std::string& frameList, const std::string& cameraPath,
                                  bool bitmap);

} // namespace arbolith::cli
