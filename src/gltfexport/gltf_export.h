#pragma once
// The placed landscape as one glTF 2.0 file for Blender, game engines and web viewers: the
// terrain and the water, every placed copy as an instance of its object's mesh, the camera and
// the sun. Both front ends call ExportGltf.

#include "core/error_report.h"
#include "core/run_outcome.h"
#include "core/scene_state.h"
#include "core/ui.h"
#include "render/render_options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace arbolith {

enum class GltfInstancing {
    Extension, // EXT_mesh_gpu_instancing: one node per mesh with its copies' transforms
    Nodes,     // one node per copy sharing the mesh, for readers without the extension
};

struct GltfExportOptions {
    int Level = 0;       // level of detail: 0 = by size on screen as the scripts choose, else 1..3
    bool Terrain = true; // the terrain and the water plane
    GltfInstancing Instancing = GltfInstancing::Extension;
    bool Culled = false; // only the copies the camera sees, as the scripts leave out the rest
    // Still image, or an animation frame whose camera (and flying copies) follow their paths;
    // the caller has placed the objects and, for a frame, calculated the flight paths.
    FrameInputs Frame;
};

// Done once the file is written.
struct GltfExportResult : RunOutcome {
    std::int64_t Copies = 0;
    std::int32_t Meshes = 0;
    // Library objects without a mesh (POV-Ray scene language only), written as their bounding
    // box.
    std::vector<std::string> BoxObjects;
};

// True when the name asks for the text form (.gltf with a .bin beside it); otherwise binary.
bool IsTextGltfName(const std::string& path);

// Writes the file at path (.glb, or .gltf + .bin) through temporary files, so a failure leaves
// no partial file. Returns a failure's report (Module "glTF Export") for the front end to show;
// ui shows progress and takes "Abort".
GltfExportResult ExportGltf(const SceneState& scene, const std::string& path,
                            const GltfExportOptions& options, Ui& ui);

} // namespace arbolith
