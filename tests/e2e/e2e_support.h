#pragma once
// Small scenes for end-to-end renders: a hilly heightfield with a lake basin, a tiny object
// library with its include files, and reading back what POV-Ray wrote.

#include "core/scene_state.h"
#include "render/pov_launcher.h"
#include "render/render_commands.h"
#include "test_files.h"

#include <cstdint>
#include <string>
#include <vector>

namespace arbolith::testing {

// The folder a test renders in: the temporary folder, or $ARBOLITH_E2E_DIR (kept afterwards, to
// look at the images) when that is set.
std::string E2eFolder(const TempFolder& temp);

// A program folder with working folders, Terrains/Heightfield.tga (hills around a lake basin
// below water level 0), Objects/test_tree.inc, Materials/test_tree_mat.inc and
// Materials/default_materials_terrain.inc; the scene's camera looks across the lake.
void MakeHillScene(SceneState& scene, const std::string& programFolder);

// Adds an object set of the test tree with count instances on a grid around (cx, cy).
void AddTreeInstances(SceneState& scene, double cx, double cy, int count, double spacing);

// A launcher that starts nothing and keeps the arguments it was given: the test runs POV-Ray
// itself and waits for it.
class NoLauncher : public ProcessLauncher {
  public:
    RunOutcome Start(const std::string&, const std::vector<std::string>& arguments,
                     const std::string&) override {
        started = arguments;
        return {};
    }
    std::vector<std::string> started;
};

// Runs what it is given (POV-Ray, or bubblewrap wrapping it) headless and waits, keeping
// everything the process printed.
class WaitingLauncher : public ProcessLauncher {
  public:
    RunOutcome Start(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& workingFolder) override;
    bool WaitsForExit() const override { return true; }
    bool ShowsDisplay() const override { return false; }

    std::vector<std::string> programs;
    std::vector<std::string> arguments; // of the last start
    int exitCode = -1;
    std::string output;
};

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb; // top row first
    bool Load(const std::string& path);
    const std::uint8_t* At(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)) *
                    3];
    }
};

struct RunResult {
    int exitCode = -1;
    std::string output; // POV-Ray's messages
};

// What the desktop program's render command made of a scene.
struct DesktopRender {
    RunStatus status = RunStatus::Failed;
    std::vector<std::string> messages; // shown to the user
    int exitCode = -1;                 // POV-Ray's
    std::string output;                // POV-Ray's messages
};

// Renders the scene with POV-Ray alone at width x height through the desktop program's render
// command (/usr/bin/povray, in the sandbox or not) and waits for POV-Ray.
DesktopRender RenderThroughDesktopCommand(SceneState& scene, int width, int height, bool sandbox);

// Runs povray on an INI file without a display (-D) in the given working folder.
RunResult RunPovRay(const std::string& iniPath, const std::string& workingFolder);

} // namespace arbolith::testing
