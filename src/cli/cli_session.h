#pragma once
// What every command that works on a scene needs: the program folder, the scene with its
// start-up defaults and the library, and the console Ui.

#include "cli/arguments.h"
#include "cli/console_ui.h"
#include "core/scene_state.h"
#include "core/settings_store.h"
#include "placement/image_map.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace arbolith::cli {

struct CliSession {
    SceneState scene;
    ConsoleUi& ui;
    SettingsStore& store;
    std::ostream& out;
    std::ostream& err;
    const Arguments& args;

    // Prepares the program folder (seeding a new one), the defaults and the library.
    // Returns false (after an error line) when the folder cannot be prepared.
    bool Start(const std::string& homeOption);

    // The placement image map of the scene, when it names one that could be loaded.
    std::optional<ImageMapPicture> imageMap;
    // --allow-flat before the command: a scene whose terrain file is missing loads flat.
    bool allowFlat = false;

    // Reads a scene file (re-importing its terrain and its image map); false after the error
    // was shown.
    bool LoadScene(const std::string& path);
    // Reads the scene file alone, for commands that work on rendered pictures (the merge): its
    // terrain and image map are neither read nor required.
    bool LoadSceneFile(const std::string& path);
    const ImageMapPicture* ImageMap() const { return imageMap ? &*imageMap : nullptr; }

    // The flight path named by --camera-path (1-based), or 0 after saying there is none.
    std::int32_t CameraPath();

  private:
    void LoadSurfaceMap();
};

} // namespace arbolith::cli
