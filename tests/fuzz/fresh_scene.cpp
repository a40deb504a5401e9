/*
 * Builds the default scene once, then copies it over one static scene on each call, reusing that
 * scene's buffers.
 */
#include "fresh_scene.h"

#include "core/scene_defaults.h"
#include "scratch_files.h"

namespace arbolith::fuzz {

SceneState& FreshScene() {
    static const SceneState blank = [] {
        SceneState scene;
        ApplyStartupDefaults(scene, ScratchFolder());
        return scene;
    }();
    static SceneState scene = blank;
    scene = blank;
    return scene;
}

} // namespace arbolith::fuzz
