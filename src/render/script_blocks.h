#pragma once
// The fixed blocks of a scene script between the camera and the objects: lights, terrain and the
// red mask declarations (the object preview writes the same red declarations).

#include "core/scene_state.h"
#include "render/pov_text.h"
#include "render/render_options.h"

namespace arbolith {

void WriteLights(pov::ScriptText& out, const SceneState& scene);
// The height field with its pass material, and the ground plane under it when the full scene
// has infinite water.
void WriteTerrain(pov::ScriptText& out, const SceneState& scene);
void WriteRedDeclarations(pov::ScriptText& out);

} // namespace arbolith
