#pragma once
// The atmosphere and water blocks of a scene script: sky sphere, fog layers, the haze of the
// objects mask, cloud layers and water. t is the animation time (0 for a still image).

#include "core/scene_state.h"
#include "render/pov_text.h"

namespace arbolith {

// The altitude of the height field's lowest possible point.
float TerrainBaseAltitude(const SceneState& scene);

void WriteSkySphere(pov::ScriptText& out, const SceneState& scene);
// position is the layer's 1-based place in the list.
void WriteFogLayer(pov::ScriptText& out, const FogLayer& fog, int position, double t);
void WriteHazeFog(pov::ScriptText& out, const SceneState& scene);
void WriteCloudLayer(pov::ScriptText& out, const CloudLayer& cloud, SkyLighting skyLightingType,
                     double t);
// The cover of a cloud layer at time t: the set coverage at t = 0, swinging up to 80.
float CloudCover(const CloudLayer& cloud, double t);
void WriteWater(pov::ScriptText& out, const SceneState& scene, RenderType pass, double t);

} // namespace arbolith
