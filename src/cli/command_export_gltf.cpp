/*
 * Exports the scene's placed objects to the glTF file named by --out. All options are parsed and
 * checked before the scene loads, so usage errors come before any work. With --frame, the camera
 * of that frame on the --camera-path flight path is used, and flight paths are calculated after
 * placement. On success it prints the file, the copy and mesh counts, and each object exported as
 * a bounding box.
 */
#include "animation/animation_frames.h"
#include "animation/flight_paths.h"
#include "camera/lens_model.h"
#include "cli/commands.h"
#include "core/number_text.h"
#include "gltfexport/gltf_export.h"
#include "placement/place_objects.h"
#include "placement/placement_report.h"

#include <ostream>

namespace arbolith::cli {

namespace {

GltfExportOptions ExportOptionsFrom(const Arguments& args) {
    GltfExportOptions options;
    const std::string level = args.Value("--lod").value_or("auto");
    // Only the exact words "1", "2" and "3" are accepted, and level[0] - '0' turns them into 1 to
    // 3. "auto" leaves Level at its default.
    if (level == "1" || level == "2" || level == "3") {
        options.Level = level[0] - '0';
    } else if (level != "auto") {
        throw UsageError("--lod takes auto, 1, 2 or 3");
    }
    const std::string instancing = args.Value("--instancing").value_or("ext");
    // "ext" leaves Instancing at its default.
    if (instancing == "nodes") {
        options.Instancing = GltfInstancing::Nodes;
    } else if (instancing != "ext") {
        throw UsageError("--instancing takes ext or nodes");
    }
    options.Terrain = !args.Has("--no-terrain");
    options.Culled = args.Has("--culled");
    return options;
}

} // namespace

int RunExportGltf(CliSession& session) {
    const auto out = session.args.Value("--out");
    if (!out) throw UsageError("export-gltf needs --out FILE");
    GltfExportOptions options = ExportOptionsFrom(session.args);
    // The 1 to 9999 range is checked here, and the path's real length is checked once the scene is
    // loaded.
    const auto frame = session.args.IntValue("--frame", 1, 9999);
    if (frame && !session.args.Value("--camera-path")) {
        throw UsageError("--frame needs --camera-path NAME");
    }
    if (!session.LoadScene(session.args.Positional()[0])) return kExitFailure;
    SceneState& scene = session.scene;
    scene.ImageDiagonal = ImageDiagonal(scene.ImageWidth, scene.ImageHeight);
    if (frame) {
        const std::int32_t path = session.CameraPath();
        if (path == 0) return kExitFailure;
        const std::int32_t frames = GetFlightPathLength(scene, path);
        // For a path of 120 frames, --frame 121 stops here.
        if (*frame > frames) {
            session.err << "The camera's flight path has frames 1 to " << frames << ".\n";
            return kExitFailure;
        }
        GetFPS(scene, PForm(scene.FPS), frames);
        options.Frame = FrameInputs{static_cast<std::int32_t>(*frame), path};
    }
    const PlacementResult placed = PlaceObjects(scene, session.ui, session.ImageMap());
    ReportPlacement(session.ui, placed);
    if (placed.Status == RunStatus::Failed) return kExitFailure;
    // Flight paths are calculated only for a frame export, and only after placement has succeeded.
    if (frame) CalcFlightPaths(scene);
    const GltfExportResult result = ExportGltf(scene, *out, options, session.ui);
    // Any error report is shown first; then any status other than Done fails the command.
    if (result.Error) ShowErrorReport(session.ui, *result.Error);
    if (result.Status != RunStatus::Done) return kExitFailure;
    session.out << *out << "\n";
    session.out << "copies " << result.Copies << "\n";
    session.out << "meshes " << result.Meshes << "\n";
    for (const std::string& name : result.BoxObjects) {
        session.out << "bounding box " << name << "\n";
    }
    return kExitSuccess;
}

} // namespace arbolith::cli
