// A Targa render pass as the merge and the merge preview's thumbnails read it: the input stands
// for every pass of a still image.

#include "compositing/merge_files.h"
#include "compositing/thumbnails.h"
#include "fresh_scene.h"
#include "fuzz_targets.h"
#include "scratch_files.h"
#include "scripted_ui.h"

#include <filesystem>
#include <string>

namespace arbolith::fuzz {

int FuzzTargaImage(const std::uint8_t* data, std::size_t size) {
    SceneState& scene = FreshScene();
    scene.POVFile = "fuzz";
    // The five passes are hard links of one file: one write a run gives every pass the input.
    static const bool linked = [] {
        const std::string first = WriteScratchFile("Scenes/fuzz-R0.tga", nullptr, 0);
        for (const char* tag : {"-R1", "-R2", "-R3", "-R4"})
            std::filesystem::create_hard_link(first,
                                              ScratchFolder() + "/Scenes/fuzz" + tag + ".tga");
        return true;
    }();
    (void)linked;
    WriteScratchFile("Scenes/fuzz-R0.tga", data, size);
    // The last byte picks the options, so that both merge layouts and several zooms are seen,
    // and whether the input goes through the merge or the preview: one of them a run, as each
    // reads every pass on its own.
    const std::uint8_t pick = size > 0 ? data[size - 1] : 0;

    testing::ScriptedUi ui;
    MergeState merge;
    MergeOptions options;
    options.IncludeFalseShadows = (pick & 1) != 0;
    // Mostly on one thread: starting threads costs more than the merge of a small picture, and
    // the strips' hand-over between threads still gets a quarter of the inputs.
    options.Threads = (pick & 6) == 6 ? 2 : 1;
    if ((pick & 8) == 0) {
        MergeFiles(-1, -1, merge, scene, options, nullptr, ui);
        return 0;
    }

    MergeState preview;
    ThumbnailSettings settings;
    settings.Options = options;
    settings.Zoom = 1 + (pick >> 4) % 8;
    settings.View = {static_cast<double>(pick % 100), static_cast<double>((pick * 7) % 100), 50,
                     50};
    CreatePreview(preview, scene, settings, nullptr, ui);
    return 0;
}

} // namespace arbolith::fuzz
