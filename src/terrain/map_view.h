#pragma once
// The terrain map's view: a 257 x 257 pixel picture of the grid under a zoom and a pan offset.
// Pixel columns run left to right; map rows are counted from the bottom (row from the top =
// 256 - py). Rounding is to the nearest whole number, halves to even.

#include "core/scene_state.h"

#include <cstdint>

namespace arbolith {

inline constexpr int kMapPixels = 257; // 0..256 in both directions
inline constexpr int kMapLastPixel = 256;
inline constexpr int kMapCentre = 128;

// To the nearest whole number, halves to even.
std::int32_t MapRound(double value);

std::int32_t TerrainToMapX(const SceneState& scene, float x);
std::int32_t TerrainToMapY(const SceneState& scene, float y);
float MapToTerrainX(const SceneState& scene, std::int32_t px);
float MapToTerrainY(const SceneState& scene, std::int32_t py);

// Where terrain point (x, y) shows in the map picture: column from the left, row from the top.
// Everything drawn over the map (copies, outlines, camera, water) goes through this one turn.
struct MapPicturePixel {
    std::int32_t Column = 0;
    std::int32_t Row = 0;
};
MapPicturePixel TerrainToMapPixel(const SceneState& scene, float x, float y);

// Pans so that the terrain point under pixel (mx, my) (row from the top) lies at the centre.
void CentreMapOn(SceneState& scene, std::int32_t mx, std::int32_t my);
// Doubles (halves) the zoom around the pointer; false when the zoom is already at its limit.
bool ZoomMapIn(SceneState& scene, std::int32_t mx, std::int32_t my);
bool ZoomMapOut(SceneState& scene, std::int32_t mx, std::int32_t my);
void ResetMapView(SceneState& scene);

} // namespace arbolith
