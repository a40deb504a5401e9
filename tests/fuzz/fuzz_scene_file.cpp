// A scene file (.sce) as File > Open reads it.

#include "core/scene_defaults.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "scenefile/scene_file.h"
#include "scratch_files.h"
#include "scripted_ui.h"

namespace arbolith::fuzz {

namespace {

// The saved part of a new scene, made once: the whole scene state holds the terrain grids,
// whose allocation would cost more than reading most inputs.
const SavedScene& NewScene() {
    static const SavedScene saved = [] {
        SceneState scene;
        ApplyStartupDefaults(scene, ScratchFolder());
        return scene.Saved();
    }();
    return saved;
}

} // namespace

int FuzzSceneFile(const std::uint8_t* data, std::size_t size) {
    SavedScene scene = NewScene();
    testing::ScriptedUi ui;
    ReadSceneText(scene, AsText(data, size), "scene.sce", ui);
    return 0;
}

} // namespace arbolith::fuzz
