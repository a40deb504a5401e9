#pragma once
// The queue folder of render jobs waiting for POV-Ray.

#include "core/scene_state.h"
#include "core/ui.h"

namespace arbolith {

// Asks before removing the queued INI files (and Queue/Start.txt); true when the caller may go
// on. The batch file is kept.
bool ClearQueue(const SceneState& scene, Ui& ui);

} // namespace arbolith
