// The file commands the main window runs itself.

#include "ui/frmMain.h"

#include "animation/terragen_script.h"
#include "core/dialog_folders.h"
#include "core/number_text.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/scene_state.h"
#include "core/settings_store.h"
#include "core/ui.h"
#include "scenefile/scene_file.h"
#include "terrain/elevation_gdal.h"
#include "terrain/terrain_import.h"
#include "ui/file_dialogs.h"
#include "ui/frmExportGltf.h"
#include "ui/frmImageMap.h"
#include "ui/frmObjects.h"
#include "ui/frmPOVWorld.h"
#include "ui/frmParameters.h"
#include "ui/frmTerrain.h"
#include "ui/scene_document.h"
#include "ui/scene_history.h"
#include "ui/scene_recovery.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <filesystem>

namespace arbolith {

namespace {
constexpr const char* kSceneFilter = "Scene Files (*.sce)|*.sce|All Files (*.*)|*.*";
// Terragen files first, then the elevation formats read through GDAL.
constexpr const char* kTerrainFilter =
    "Terrains and Elevation Data (*.ter;*.terrain;*.tif;*.tiff;*.hgt;*.asc;*.img;*.png;*.dem;"
    "*.bil;*.flt;*.vrt)|*.ter;*.terrain;*.tif;*.tiff;*.hgt;*.asc;*.img;*.png;*.dem;*.bil;*.flt;"
    "*.vrt|Terrain Files (*.ter;*.terrain)|*.ter;*.terrain|"
    "Elevation Data (GeoTIFF, SRTM, ASCII Grid, ENVI, PNG)|*.tif;*.tiff;*.hgt;*.asc;*.img;*.png;"
    "*.dem;*.bil;*.flt;*.vrt|All Files (*.*)|*.*";
constexpr const char* kElevationFailure = "Cannot Import Elevation Data";
// This is the side length passed to ReadPreview for the preview shown while choosing a crop.
constexpr int kPreviewSide = 320;
constexpr int kMinuteMs = 60 * 1000;

// A scene with no file yet is called Untitled in prompts.
std::string SceneName(const std::string& path) {
    return path.empty() ? "Untitled" : FileNameOfPath(path, true);
}

// An Open or Import dialog for files kept in that folder of the program folder: it starts at the
// current file, else where the last one of its kind was chosen, else in that folder.
std::string ChooseFileIn(AppContext& app, const char* kindFolder, const std::string& title,
                         const std::string& filter, const std::string& current = {}) {
    const std::string start =
        !current.empty() ? current
                         : DialogStartFolder(app.settings, app.scene.ProgramFolder, kindFolder);
    const std::string path = app.dialogs.OpenFile(title, filter, start);
    // This runs with the dialog's result even when the dialog was cancelled and returned an empty
    // path.
    RememberDialogFolder(app.settings, kindFolder, path);
    return path;
}
} // namespace

void frmMain::ShowScenePath() {
    // "[*]" becomes "*" while the scene differs from its file.
    setWindowTitle(QString::fromStdString("Arbolith - " + app_.scene.WorldFileName) + "[*]");
    UpdateRecentMenu();
}

bool frmMain::MayReplaceScene() {
    // An unmodified scene may be replaced without asking.
    if (!history_->Modified()) return true;
    const Answer answer =
        app_.ui.Ask("Save changes to " + SceneName(app_.scene.WorldFileName) + "?",
                    Buttons::SaveDiscardCancel, MessageIcon::Question, "Arbolith", Answer::Yes);
    if (answer == Answer::Cancel) return false;
    // Discarding also deletes the recovery file, so the dropped changes are not offered for
    // restoring later.
    if (answer == Answer::No) {
        recovery_->Remove();
        return true;
    }
    // A scene never saved asks for its name; cancelling that keeps everything too.
    SaveCommand();
    // Replacing goes ahead only if the history no longer reports changes. A cancelled Save As or a
    // failed save keeps the current scene.
    return !history_->Modified();
}

void frmMain::StartSceneReady() {
    // This captures the current scene without its file name as the scene Close returns to, then
    // restarts the history.
    startScene_ = app_.scene.Saved();
    startScene_.WorldFileName.clear();
    history_->Restart();
}

void frmMain::CloseCommand() {
    if (!MayReplaceScene()) return;
    SceneState& scene = app_.scene;
    // Close goes back to the start scene, not an empty one. Placed instances are dropped and
    // placement is marked out of date before the start scene's terrain is loaded.
    scene.Saved() = startScene_;
    scene.PlacedInstances.clear();
    scene.PlacementCurrent = false;
    ImportTerrainOrWarn();
    ShowScenePath();
    app_.document.AnnounceSceneReplaced();
}

void frmMain::SetRecoveryFile(const std::string& path) {
    // The new recovery object replaces the old one, and an empty path stops the autosave timer.
    recovery_ = std::make_unique<SceneRecovery>(path, app_.settings);
    if (path.empty()) {
        autosave_->stop();
        return;
    }
    ScheduleAutosave();
}

void frmMain::ScheduleAutosave() {
    const double minutes = AutosaveMinutes(app_.settings);
    // Switched off, the setting is looked at again a minute later.
    const double wait = minutes > 0 ? std::max(1000.0, minutes * kMinuteMs) : kMinuteMs;
    autosave_->start(static_cast<int>(std::min(wait, 24.0 * 60 * kMinuteMs)));
}

void frmMain::Autosave() {
    // Nothing is written while autosave is off or while there are no unsaved changes.
    if (AutosaveMinutes(app_.settings) <= 0 || !history_->Modified()) return;
    recovery_->Write(app_.scene.Saved());
}

void frmMain::OfferRecovery() {
    const std::optional<RecoveryOffer> offer = recovery_->Pending();
    if (!offer) return;
    // The offer's time stamp is in seconds since the epoch and is shown in local time.
    const QString when = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(offer->written))
                             .toString("yyyy-MM-dd HH:mm");
    const Answer answer =
        app_.ui.Ask("Restore unsaved changes to " + SceneName(offer->scenePath) + " from " +
                        when.toStdString() + "?",
                    Buttons::YesNo, MessageIcon::Question, "Arbolith", Answer::Yes);
    if (answer == Answer::Yes) {
        RestoreRecovery(offer->scenePath);
    } else {
        recovery_->Remove();
    }
}

void frmMain::RestoreRecovery(const std::string& scenePath) {
    // Both reads start from a copy of the start scene, not from the current scene.
    SavedScene recovered = startScene_;
    // If the recovery file cannot be read, the current scene is left untouched.
    if (!ReadSceneFile(recovered, recovery_->Path(), app_.ui)) return;
    // What the scene's own file holds stays the scene's saved state: the restored changes
    // show as unsaved.
    SavedScene onDisk = startScene_;
    std::error_code error;
    // For a scene never saved, or whose file is gone, the start scene serves as the saved state.
    if (!scenePath.empty() && std::filesystem::exists(scenePath, error))
        ReadSceneFile(onDisk, scenePath, app_.ui);
    onDisk.WorldFileName = scenePath;
    SceneState& scene = app_.scene;
    scene.Saved() = recovered;
    scene.WorldFileName = scenePath;
    scene.PlacedInstances.clear();
    scene.PlacementCurrent = false;
    ImportTerrainOrWarn();
    ShowScenePath();
    app_.document.AnnounceSceneReplaced();
    history_->SetSavedScene(onDisk);
}

void frmMain::LoadTerrain() {
    ImportTerrainOrWarn();
    app_.document.AnnouncePartChanged(ScenePart::Terrain);
}

// A terrain file that cannot be found leaves a flat terrain: say so rather than render it.
void frmMain::ImportTerrainOrWarn() {
    if (ImportTerrain(app_.scene, app_.ui).Missing) {
        app_.ui.Message(MissingTerrainMessage(app_.scene), MessageIcon::Exclamation);
    }
}

bool frmMain::OpenScene(const std::string& path) {
    // If the open fails, nothing is announced and the title is not changed.
    if (!OpenSceneFile(app_.scene, path, app_.ui, app_.settings)) return false;
    ShowScenePath();
    // The terrain is part of the new scene before any window looks at it.
    if (!app_.scene.TerrainFile.empty()) ImportTerrainOrWarn();
    app_.document.AnnounceSceneReplaced();
    return true;
}

void frmMain::OpenCommand() {
    if (!MayReplaceScene()) return;
    const std::string path =
        ChooseFileIn(app_, "Scenes", "Open", kSceneFilter, app_.scene.WorldFileName);
    // An empty path means the dialog was cancelled, and the current scene stays.
    if (!path.empty()) OpenScene(path);
}

void frmMain::OpenRecentFile(int index) {
    // The index is 1-based over RecentFiles, and values out of range do nothing.
    if (index < 1 || index > kRecentFileCount) return;
    const std::string path = app_.scene.RecentFiles[static_cast<std::size_t>(index - 1)];
    // An empty slot returns before any question about unsaved changes is asked.
    if (path.empty() || !MayReplaceScene()) return;
    OpenScene(path);
}

bool frmMain::SaveScene(const std::string& path) {
    // What every window shows is what gets saved, even if no field was left since.
    app_.document.CommitPendingEdits();
    // The image-map painting is saved first, with the current file name for a plain Save. If that
    // fails, the scene file is not written.
    if (!imageMap_->SavePaintingWith(path.empty() ? app_.scene.WorldFileName : path)) return false;
    if (!SaveSceneFile(app_.scene, path, app_.ui, app_.settings)) return false;
    // These steps run only after a successful write: the history is marked saved, the recovery
    // file is deleted, and the title and recent menu are refreshed.
    history_->MarkSaved();
    recovery_->Remove();
    ShowScenePath();
    return true;
}

void frmMain::SaveCommand() {
    if (app_.scene.WorldFileName.empty()) {
        SaveAsCommand();
        return;
    }
    // An empty path means saving to the scene's current file name.
    SaveScene("");
}

void frmMain::SaveAsCommand() {
    // A scene never saved starts where scenes are kept, as Open does, not in whatever folder
    // the program was started from.
    const std::string start =
        !app_.scene.WorldFileName.empty()
            ? app_.scene.WorldFileName
            : DialogStartFolder(app_.settings, app_.scene.ProgramFolder, "Scenes");
    const std::string path = app_.dialogs.SaveFile("Save As", kSceneFilter, start);
    if (path.empty()) return;
    // The new name is set before saving, so it stays even if the save fails.
    app_.scene.WorldFileName = path;
    SaveScene(path);
}

void frmMain::ImportTerrainCommand() {
    const std::string path =
        ChooseFileIn(app_, "Terrains", "Import Terragen Terrain", kTerrainFilter);
    if (path.empty()) return;
    // Any file not named as a Terragen file goes through GDAL and a crop step instead.
    if (!IsTerragenFileName(path)) {
        ImportElevationData(path);
        return;
    }
    app_.scene.TerrainFile = path;
    ImportTerrainOrWarn();
    app_.document.AnnouncePartChanged(ScenePart::Terrain, SceneEdit{"Import Terrain"});
}

void frmMain::ImportElevationData(const std::string& path) {
    // This shows the reader's error description under the fixed failure caption. Because it is
    // used with return, each failed step ends the import.
    const auto refuse = [this](const RunOutcome& read) {
        app_.ui.Message(std::string(kElevationFailure) + "\r(" + read.Error->description + ")",
                        MessageIcon::Exclamation);
    };
    GdalElevationReader reader;
    const RasterSizeResult size = reader.Size(path);
    if (!size.Done()) return refuse(size);
    const RasterReadResult preview = reader.ReadPreview(path, kPreviewSide);
    if (!preview.Done()) return refuse(preview);
    const int width = size.Width;
    const int height = size.Height;
    // The user picks the part of the raster to import from the preview, and cancelling gives no
    // crop and ends the import.
    const std::optional<CropRect> crop = chooseCrop(path, preview.Raster, width, height);
    if (!crop) return;
    TerrainConversion options;
    // The whole raster keeps the plain name.
    if (crop->X != 0 || crop->Y != 0 || crop->W != width || crop->H != height) options.Crop = crop;
    ImportConvertedTerrain(app_.scene, app_.ui, path, options, reader, kElevationFailure);
    app_.document.AnnouncePartChanged(ScenePart::Terrain, SceneEdit{"Import Elevation Data"});
}

void frmMain::ImportTextureCommand() {
    const std::string path = ChooseFileIn(app_, "Textures", "Import Terrain Texture",
                                          "POV-Ray Textures (gif, tga, png)|*.gif;*.tga;*.png");
    if (path.empty()) return;
    app_.scene.Texture = path;
    // Choosing a texture turns off the material map.
    app_.scene.MaterialMap = kFalse;
    app_.document.AnnouncePartChanged(ScenePart::Terrain, SceneEdit{"Import Terrain Texture"});
}

void frmMain::ExportTerragenScriptCommand() {
    const std::string path =
        app_.dialogs.SaveFile("Save Static Camera Position as Terragen Script:",
                              "Script Files (*.tgs)|*.tgs|All Files (*.*)|*.*", "");
    if (path.empty()) return;
    // Pending edits are committed first, so the script matches what the windows show.
    app_.document.CommitPendingEdits();
    ExportTerragenScript(app_.scene, path, app_.ui);
}

void frmMain::ExportGltfCommand() {
    frmExportGltf dialog(app_, this);
    // The dialog calls back to commit edits just before exporting and to fetch the placement image
    // map when it needs it.
    dialog.beforeExport = [this] { app_.document.CommitPendingEdits(); };
    dialog.imageMap = [this] { return PlacementImageMap(); };
    dialog.exec();
}

void frmMain::ImportTrajectoryCommand() {
    const std::string path =
        app_.dialogs.OpenFile("Import TGS Trajectory", "Terragen Script File (*.tgs)|*.tgs", "");
    if (path.empty()) return;
    ImportScript(app_.scene, path, app_.ui);
    app_.document.AnnouncePartChanged(ScenePart::Trajectories, SceneEdit{"Import TGS Trajectory"});
}

} // namespace arbolith
