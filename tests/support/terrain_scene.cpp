/*
 * Builds test scenes by writing a height function into the 257 x 257 grid points of
 * SceneState::Terrain. FitAltitudeRange then sets the altitude range from those same points, and
 * RampScene chains both steps and adds a water level.
 */
#include "terrain_scene.h"

#include <algorithm>

namespace arbolith::testing {

namespace {
constexpr int kPoints = 257;
} // namespace

void FillTerrain(SceneState& scene, const std::function<float(int, int)>& height) {
    for (int x = 0; x < kPoints; ++x)
        for (int y = 0; y < kPoints; ++y) scene.Terrain.at(x, y) = height(x, y);
}

SceneState TerrainScene(const std::function<float(int, int)>& height) {
    SceneState scene;
    FillTerrain(scene, height);
    return scene;
}

void FitAltitudeRange(SceneState& scene) {
    // Seeding both ends from point (0, 0) needs no sentinel value, and the scan covers only the
    // 257 x 257 points, never an extra row or column.
    scene.MinAltitude = scene.MaxAltitude = scene.Terrain.at(0, 0);
    for (int x = 0; x < kPoints; ++x) {
        for (int y = 0; y < kPoints; ++y) {
            scene.MinAltitude = std::min(scene.MinAltitude, scene.Terrain.at(x, y));
            scene.MaxAltitude = std::max(scene.MaxAltitude, scene.Terrain.at(x, y));
        }
    }
}

SceneState RampScene(float waterlevel) {
    // Height equals x, so the fitted range is 0..256 whatever y is.
    SceneState scene = TerrainScene([](int x, int) { return static_cast<float>(x); });
    FitAltitudeRange(scene);
    scene.Waterlevel = waterlevel;
    return scene;
}

} // namespace arbolith::testing
