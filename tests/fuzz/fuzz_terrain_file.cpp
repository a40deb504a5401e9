// A Terragen terrain (.ter) as the terrain import reads it.

#include "fresh_scene.h"
#include "fuzz_targets.h"
#include "scratch_files.h"
#include "scripted_ui.h"
#include "terrain/terrain_import.h"

namespace arbolith::fuzz {

int FuzzTerrainFile(const std::uint8_t* data, std::size_t size) {
    SceneState& scene = FreshScene();
    scene.TerrainFile = WriteScratchFile("terrain.ter", data, size);
    testing::ScriptedUi ui;
    ImportTerrain(scene, ui);
    return 0;
}

} // namespace arbolith::fuzz
