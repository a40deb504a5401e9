#include "render/render_commands.h"

#include "core/paths.h"
#include "placement/place_objects.h"
#include "placement/placement_report.h"
#include "render/pov_ini.h"
#include "render/render_queue.h"
#include "render/scene_script.h"
#include "terrain/heightfield_export.h"

namespace arbolith {

namespace {

// Heightfield and placement, as both commands start.
bool Prepare(SceneState& scene, Ui& ui, const ImageMapPicture* imageMap,
             const SettingsStore& settings) {
    // With the heightfield and placement current nothing shows progress before the poll below,
    // so an "Abort" of an earlier command must not count here.
    ui.ClearCancel();
    if (!IsSet(scene.HeightfieldExported) && !ExportTarga(scene, ui)) return false;
    const PlacementResult placed = PlaceObjects(scene, ui, imageMap, MostPlacedCopies(settings));
    ReportPlacement(ui, placed);
    if (!placed.Done()) return false;
    return !ui.CancelRequested();
}

} // namespace

CommandStatus CreateScript(SceneState& scene, const RenderOptions& options,
                           const SettingsStore& settings, ProcessLauncher& launcher, Ui& ui,
                           const ImageMapPicture* imageMap, const ScriptClock& clock) {
    if (!Prepare(scene, ui, imageMap, settings)) {
        ui.HideProgress();
        return CommandStatus::Stopped;
    }
    const RunStatus script = WriteSceneScript(scene, FrameInputs{}, options, ui, clock);
    ui.HideProgress();
    if (script != RunStatus::Done) return CommandStatus::Stopped;
    if (!options.AutoRender) return CommandStatus::Done;
    if (!CreatePOVIniFile(scene, false, -1, false, options, settings, ui)) {
        return CommandStatus::Stopped;
    }
    StartPOVRay(IniFilePath(scene, false, -1), scene, settings, launcher, ui);
    return CommandStatus::Done;
}

// A pass whose script or INI file cannot be written is not queued, and neither are the passes
// after it: the merge needs all four, so a partial queue would only render images in vain.
// Passes queued before the failure stay, as after a cancel.
CommandStatus SendAllToQueue(SceneState& scene, const RenderOptions& options,
                             const SettingsStore& settings, Ui& ui, const ImageMapPicture* imageMap,
                             const ScriptClock& clock) {
    if (!ClearQueue(scene, ui)) return CommandStatus::Stopped;
    if (!Prepare(scene, ui, imageMap, settings)) {
        ui.HideProgress();
        return CommandStatus::Stopped;
    }
    for (RenderType pass : kCompositePasses) {
        scene.CurrentRenderType = pass;
        const RunStatus script = WriteSceneScript(scene, FrameInputs{}, options, ui, clock);
        ui.HideProgress();
        if (script != RunStatus::Done ||
            !CreatePOVIniFile(scene, true, -1, false, options, settings, ui)) {
            return CommandStatus::Stopped;
        }
    }
    ui.Message("POV-Ray INI files created in Queue folder:\r\r" +
                   JoinPath(JoinPath(scene.ProgramFolder, "Queue"), ""),
               MessageIcon::Information);
    return CommandStatus::Done;
}

} // namespace arbolith
