/*
 * Renders the frames ticked in the window, in a fixed order. It refuses without a camera path,
 * exports the heightfield if it is not current, reads the FPS field (which also sets the frame
 * count), places the objects and evaluates every flight path. Then it writes a scene script and an
 * INI file for each selected frame. Placement and flight path evaluation happen once for all
 * frames. The loop stops at the first cancel or failure, and Queued keeps the frames written
 * before it.
 */
#include "animation/render_frames.h"

#include "animation/flight_paths.h"
#include "placement/place_objects.h"
#include "placement/placement_report.h"
#include "render/pov_ini.h"
#include "render/scene_script.h"
#include "terrain/heightfield_export.h"

namespace arbolith {

FrameRenderResult RenderSelectedFrames(SceneState& scene, const FrameRenderRequest& request,
                                       const RenderOptions& options, const SettingsStore& settings,
                                       Ui& ui, const ImageMapPicture* imageMap,
                                       const ScriptClock& clock) {
    FrameRenderResult result;
    const auto frameLines = static_cast<std::int32_t>(request.Selected.size());
    // Without a camera path no frame has a camera; say so once instead of once per frame.
    if (FindFlightPath(scene, request.CameraPath) == 0) {
        ui.Message("Choose the Camera Flight Path of the animation first.",
                   MessageIcon::Exclamation);
        result.Status = RunStatus::Failed;
        result.NoCameraPath = true;
        return result;
    }
    if (!IsSet(scene.HeightfieldExported) && !ExportTarga(scene, ui)) {
        result.Status = RunStatus::Failed;
        return result;
    }
    // A cancel left over from an earlier run must not abort this one.
    ui.ClearCancel();
    // This must come before CalcFlightPaths, which samples scene.AnimationFrameCount frames at
    // scene.FPS.
    result.Fields = GetFPS(scene, request.FPSField, frameLines);
    const PlacementResult placed = PlaceObjects(scene, ui, imageMap, MostPlacedCopies(settings));
    // The placement report is shown for every outcome, failures included.
    ReportPlacement(ui, placed);
    if (placed.Status == RunStatus::Failed) {
        result.Status = RunStatus::Failed;
        return result;
    }
    if (placed.Status == RunStatus::Cancelled || ui.CancelRequested()) {
        result.Status = RunStatus::Cancelled;
        return result;
    }
    CalcFlightPaths(scene);
    scene.CameraPathIndex = FindFlightPath(scene, request.CameraPath);

    for (std::int32_t frame = 1; frame <= frameLines; ++frame) {
        // frameLines is Selected.size(), so this index is always in range.
        if (!request.Selected[static_cast<std::size_t>(frame - 1)]) continue;
        // Checked before each frame, so a cancel between frames still leaves the earlier frames
        // queued.
        if (ui.CancelRequested()) {
            result.Status = RunStatus::Cancelled;
            break;
        }
        const SceneScriptResult script =
            WriteSceneScript(scene, FrameInputs{frame, scene.CameraPathIndex}, options, ui, clock);
        // A cancelled script is incomplete: queuing it would only render a broken frame.
        if (script.Status == RunStatus::Cancelled) {
            result.Status = RunStatus::Cancelled;
            break;
        }
        if (script.Status == RunStatus::Failed ||
            !CreatePOVIniFile(scene, true, frame, true, options, settings, ui)) {
            result.Status = RunStatus::Failed;
            break;
        }
        // A frame is listed only once both its script and its INI file were written.
        result.Queued.push_back(frame);
    }
    return result;
}

} // namespace arbolith
