/*
 * Converts between terrain coordinates and map pixels under the scene's MapZoom and MapOffsetX/Y,
 * and changes those three values to pan and zoom. Terrain to map multiplies by the zoom and
 * subtracts the offset, and map to terrain undoes it. The zoom functions first re-centre on the
 * pointer, then rescale the offset so that the centred point stays at pixel kMapCentre.
 */
#include "terrain/map_view.h"

#include <cmath>
#include <limits>

namespace arbolith {

std::int32_t MapRound(double value) {
    // Far outside the picture a mark only needs to stay off it; clamping avoids overflow.
    constexpr double kLimit = 1e9;
    // The negated test also sends NaN to the lower limit.
    if (!(value > -kLimit)) return static_cast<std::int32_t>(-kLimit);
    if (value > kLimit) return static_cast<std::int32_t>(kLimit);
    // nearbyint rounds in the current rounding mode, which by default sends halves to even (2.5
    // gives 2).
    return static_cast<std::int32_t>(std::nearbyint(value));
}

namespace {

std::int32_t ToMap(float t, float zoom, std::int32_t offset) {
    // The product is a single; the offset is taken off in double like the rest of the map code.
    return MapRound(static_cast<double>(t * zoom) - offset);
}

float ToTerrain(std::int32_t p, float zoom, std::int32_t offset) {
    return static_cast<float>((static_cast<double>(p) + offset) / zoom);
}

} // namespace

std::int32_t TerrainToMapX(const SceneState& scene, float x) {
    return ToMap(x, scene.MapZoom, scene.MapOffsetX);
}
std::int32_t TerrainToMapY(const SceneState& scene, float y) {
    return ToMap(y, scene.MapZoom, scene.MapOffsetY);
}
float MapToTerrainX(const SceneState& scene, std::int32_t px) {
    return ToTerrain(px, scene.MapZoom, scene.MapOffsetX);
}
float MapToTerrainY(const SceneState& scene, std::int32_t py) {
    return ToTerrain(py, scene.MapZoom, scene.MapOffsetY);
}

MapPicturePixel TerrainToMapPixel(const SceneState& scene, float x, float y) {
    return {TerrainToMapX(scene, x), kMapLastPixel - TerrainToMapY(scene, y)};
}

void CentreMapOn(SceneState& scene, std::int32_t mx, std::int32_t my) {
    const double zoom = scene.MapZoom;
    // The new offset is the terrain coordinate that should sit at pixel 0, times the zoom. For
    // example, at zoom 1 and offset 0, a click at column 200 gives offset 72, so terrain x 200
    // maps to 200 - 72 = 128.
    const std::int32_t offsetX =
        MapRound(static_cast<double>(MapToTerrainX(scene, mx - kMapCentre)) * zoom);
    const std::int32_t offsetY =
        MapRound(static_cast<double>(MapToTerrainY(scene, kMapCentre - my)) * zoom);
    scene.MapOffsetX = offsetX;
    scene.MapOffsetY = offsetY;
}

bool ZoomMapIn(SceneState& scene, std::int32_t mx, std::int32_t my) {
    // Doubling must keep the zoom below 100, and halving must keep it above 0.4.
    if (!(scene.MapZoom * 2 < 100)) return false;
    CentreMapOn(scene, mx, my);
    // Pixel 128 showed terrain (offset + 128) / z, and (2·offset + 128 + 128) / (2z) is the same
    // point.
    scene.MapOffsetX = MapRound(scene.MapOffsetX * 2.0 + kMapCentre);
    scene.MapOffsetY = MapRound(scene.MapOffsetY * 2.0 + kMapCentre);
    scene.MapZoom *= 2;
    return true;
}

bool ZoomMapOut(SceneState& scene, std::int32_t mx, std::int32_t my) {
    if (!(scene.MapZoom * 0.5 > 0.4)) return false;
    CentreMapOn(scene, mx, my);
    // Halving keeps the centre too: (offset/2 - 64 + 128) / (z/2) = (offset + 128) / z.
    scene.MapOffsetX = MapRound(scene.MapOffsetX * 0.5 - kMapCentre / 2);
    scene.MapOffsetY = MapRound(scene.MapOffsetY * 0.5 - kMapCentre / 2);
    scene.MapZoom *= 0.5f;
    return true;
}

void ResetMapView(SceneState& scene) {
    scene.MapZoom = 1;
    scene.MapOffsetX = 0;
    scene.MapOffsetY = 0;
}

} // namespace arbolith
