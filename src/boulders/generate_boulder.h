#pragma once
// "Generate Boulder": writes a random blob rock as an include file with five levels of detail
// and enters it in the object library.

#include "boulders/boulder_params.h"

#include <cstdint>
#include <functional>

namespace arbolith {

class ProcessLauncher;
class SettingsStore;
class Ui;
struct PreviewOptions;
struct RenderOptions;
struct SceneState;

// What rendering the object preview of a new rock needs: the library editor's preview controls,
// the render settings, the options store (POV-Ray location, preview size) and the launcher.
struct BoulderPreview {
    const RenderOptions& Render;
    const PreviewOptions& Preview;
    const SettingsStore& Settings;
    ProcessLauncher& Launcher;
    // Copies the windows into the scene before the preview's script and INI file.
    std::function<void()> StoreWindows = {};
};

// Most random spheres one boulder may have; more would only make a huge file that POV-Ray
// cannot render in reasonable time.
constexpr int kMaxBoulderSpheres = 100000;

// Asks before replacing a rock of the same name, writes ObjectsFolder + "rock_" + name + ".inc",
// fills the library entry, renders the object preview (without bounding box) when
// params.AutoPreview is set and reports the result through ui. Returns the rock's 1-based
// library position, or 0 when nothing was generated.
std::int32_t GenerateBoulder(SceneState& scene, const BoulderParams& params,
                             const BoulderPreview& preview, Ui& ui);

// The same without the object preview, whatever params.AutoPreview says (command line, batch).
std::int32_t GenerateBoulder(SceneState& scene, const BoulderParams& params, Ui& ui);

} // namespace arbolith
