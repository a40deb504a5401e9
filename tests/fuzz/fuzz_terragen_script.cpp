// A Terragen script (.tgs) as Import Script reads it into trajectories.

#include "animation/terragen_script.h"
#include "core/scene_defaults.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "scratch_files.h"
#include "scripted_ui.h"

namespace arbolith::fuzz {

int FuzzTerragenScript(const std::uint8_t* data, std::size_t size) {
    // One scene for every input: allocating its terrain grids would cost more than most
    // scripts; the import touches only the trajectories.
    static SceneState scene = [] {
        SceneState s;
        ApplyStartupDefaults(s, ScratchFolder());
        return s;
    }();
    scene.Trajectories.clear();
    testing::ScriptedUi ui;
    // Keep the sun trajectory too, so that its reading is covered.
    ui.answers = {Answer::Yes, Answer::Yes, Answer::Yes};
    ImportScriptText(scene, AsText(data, size), "script", ui);
    return 0;
}

} // namespace arbolith::fuzz
