#pragma once
// The terrain grid and the water plane as glTF meshes.

#include "core/error_report.h"
#include "core/scene_state.h"
#include "gltfexport/gltf_document.h"

#include <optional>
#include <string>

namespace arbolith::gltf {

// Metres per terrain unit: the scale (SCAL) the scene's terrain file declares, 30 without one.
std::optional<double> TerrainMetresPerUnit(const SceneState& scene, ErrorReport& failure);

// The terrain's grid as one mesh with normals and vertex colours: the grey of the terrain map's
// altitude colouring, the water colour at and below the water level.
int AddTerrainMesh(const SceneState& scene, Document& document, double metresPerUnit);

// The water plane over the terrain's square at the water level; -1 when the scene has no water
// (a water level of -1000 or below, as the scripts leave it out).
int AddWaterMesh(const SceneState& scene, Document& document, double metresPerUnit);

} // namespace arbolith::gltf
