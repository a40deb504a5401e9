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

RunOutcome Stopped(RunStatus status) {
    RunOutcome outcome;
    outcome.Status = status;
    return outcome;
}

// Heightfield and placement, as both commands start.
RunOutcome Prepare(SceneState& scene, Ui& ui, const ImageMapPicture* imageMap,
                   const SettingsStore& settings) {
    // With the heightfield and placement current nothing shows progress before the poll below,
    // so an "Abort" of an earlier command must not count here.
    ui.ClearCancel();
    if (!IsSet(scene.HeightfieldExported) && !ExportTarga(scene, ui)) {
        return Stopped(RunStatus::Failed);
    }
    const PlacementResult placed = PlaceObjects(scene, ui, imageMap, MostPlacedCopies(settings));
    ReportPlacement(ui, placed);
    if (!placed.Done()) return placed;
    if (ui.CancelRequested()) return Stopped(RunStatus::Cancelled);
    return {};
}

} // namespace

RunOutcome CreateScript(SceneState& scene, const RenderOptions& options,
                        const SettingsStore& settings, ProcessLauncher& launcher, Ui& ui,
                        const ImageMapPicture* imageMap, const ScriptClock& clock) {
    const RunOutcome prepared = Prepare(scene, ui, imageMap, settings);
    if (!prepared.Done()) {
        ui.HideProgress();
        return prepared;
    }
    const SceneScriptResult script = WriteSceneScript(scene, FrameInputs{}, options, ui, clock);
    ReportSceneScript(ui, script);
    ui.HideProgress();
    if (!script.Done()) return script;
    if (!options.AutoRender) return {};
    if (!CreatePOVIniFile(scene, false, -1, false, options, settings, ui)) {
        return Stopped(RunStatus::Failed);
    }
    StartPOVRay(IniFilePath(scene, false, -1), scene, settings, launcher, ui);
    return {};
}

// A pass whose script or INI file cannot be written is not queued, and neither are the passes
// after it: the merge needs all four, so a partial queue would only render images in vain.
// Passes queued before the failure stay, as after a cancel.
RunOutcome SendAllToQueue(SceneState& scene, const RenderOptions& options,
                          const SettingsStore& settings, Ui& ui, const ImageMapPicture* imageMap,
                          const ScriptClock& clock) {
    if (!ClearQueue(scene, ui)) return Stopped(RunStatus::Cancelled);
    const RunOutcome prepared = Prepare(scene, ui, imageMap, settings);
    if (!prepared.Done()) {
        ui.HideProgress();
        return prepared;
    }
    for (RenderType pass : kCompositePasses) {
        scene.CurrentRenderType = pass;
        const SceneScriptResult script = WriteSceneScript(scene, FrameInputs{}, options, ui, clock);
        ReportSceneScript(ui, script);
        ui.HideProgress();
        if (!script.Done()) return script;
        if (!CreatePOVIniFile(scene, true, -1, false, options, settings, ui)) {
            return Stopped(RunStatus::Failed);
        }
    }
    ui.Message("POV-Ray INI files created in Queue folder:\r\r" +
                   JoinPath(JoinPath(scene.ProgramFolder, "Queue"), ""),
               MessageIcon::Information);
    return {};
}

} // namespace arbolith
