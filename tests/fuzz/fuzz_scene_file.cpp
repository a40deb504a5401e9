// A scene file (.sce) as File > Open reads it.

#include "core/scene_defaults.h"
#include "core/settings_store.h"
#include "fuzz_targets.h"
#include "scenefile/scene_file.h"
#include "scratch_files.h"
#include "scripted_ui.h"

namespace arbolith::fuzz {

int FuzzSceneFile(const std::uint8_t* data, std::size_t size) {
    const std::string path = WriteScratchFile("scene.sce", data, size);
    SceneState scene;
    ApplyStartupDefaults(scene, ScratchFolder());
    testing::ScriptedUi ui;
    MemorySettingsStore store;
    OpenSceneFile(scene, path, ui, store);
    return 0;
}

} // namespace arbolith::fuzz
