// The file commands the main window runs itself.

#include "ui/frmMain.h"

#include "core/scene_state.h"
#include "animation/terragen_script.h"
#include "core/ui.h"
#include "scenefile/scene_file.h"
#include "terrain/terrain_import.h"
#include "ui/file_dialogs.h"
#include "ui/frmAnimate.h"
#include "ui/frmImageMap.h"
#include "ui/frmObjects.h"
#include "ui/frmPOVWorld.h"
#include "ui/frmParameters.h"
#include "ui/frmTerrain.h"

namespace arbolith {

namespace {
constexpr const char* kSceneFilter = "Scene Files (*.sce)|*.sce|All Files (*.*)|*.*";
}

SceneFileHooks frmMain::Hooks() {
    SceneFileHooks hooks;
    hooks.setCaption = [this](const std::string& caption) {
        setWindowTitle(QString::fromStdString(caption));
    };
    hooks.recentFilesChanged = [this] { UpdateRecentMenu(); };
    hooks.refreshCameraAndMerge = [this] { parameters_->UpdateParameters(); };
    hooks.loadTerrain = [this] { LoadTerrain(); };
    hooks.refreshObjectsList = [this] { objects_->ReLoadForm(); };
    hooks.refreshLandscape = [this] {
        if (!povWorld_->isVisible()) return;
        povWorld_->SetLists();
        povWorld_->UpdateForm();
    };
    return hooks;
}

void frmMain::LoadTerrain() {
    ImportTerrain(app_.scene, app_.ui);
    terrain_->DrawTerrainForm();
    imageMap_->TerrainChanged();
}

bool frmMain::OpenScene(const std::string& path) {
    if (!ReadSceneFile(app_.scene, path, app_.ui, app_.settings, Hooks())) return false;
    imageMap_->LoadSurfaceMap();
    if (animate_) animate_->ShowScene();
    return true;
}

void frmMain::OpenCommand() {
    const std::string path = app_.dialogs.OpenFile("Open", kSceneFilter, app_.scene.WorldFileName);
    if (!path.empty()) OpenScene(path);
}

void frmMain::OpenRecentFile(int index) {
    if (index < 1 || index > kRecentFileCount) return;
    const std::string path = app_.scene.RecentFiles[static_cast<std::size_t>(index - 1)];
    if (!path.empty()) OpenScene(path);
}

bool frmMain::SaveScene(const std::string& path) {
    // What the Camera window shows is what gets saved, even if no key was pressed since.
    parameters_->GetParameters();
    return WriteSceneFile(app_.scene, path, app_.ui, app_.settings, Hooks());
}

void frmMain::SaveCommand() {
    if (app_.scene.WorldFileName.empty()) {
        SaveAsCommand();
        return;
    }
    SaveScene("");
}

void frmMain::SaveAsCommand() {
    const std::string path =
        app_.dialogs.SaveFile("Save As", kSceneFilter, app_.scene.WorldFileName);
    if (path.empty()) return;
    app_.scene.WorldFileName = path;
    SaveScene(path);
}

void frmMain::ImportTerrainCommand() {
    const std::string path = app_.dialogs.OpenFile(
        "Import Terragen Terrain",
        "Terrain Files (*.ter;*.terrain)|*.ter;*.terrain|All Files (*.*)|*.*", "");
    if (path.empty()) return;
    app_.scene.TerrainFile = path;
    LoadTerrain();
}

void frmMain::ImportTextureCommand() {
    const std::string path = app_.dialogs.OpenFile(
        "Import Terrain Texture", "POV-Ray Textures (gif, tga, png)|*.gif;*.tga;*.png", "");
    if (path.empty()) return;
    app_.scene.Texture = path;
    app_.scene.MaterialMap = kFalse;
}

void frmMain::ExportTerragenScriptCommand() {
    const std::string path =
        app_.dialogs.SaveFile("Save Static Camera Position as Terragen Script:",
                              "Script Files (*.tgs)|*.tgs|All Files (*.*)|*.*", "");
    if (path.empty()) return;
    parameters_->GetParameters();
    ExportTerragenScript(app_.scene, path, app_.ui);
}

void frmMain::ImportTrajectoryCommand() {
    const std::string path =
        app_.dialogs.OpenFile("Import TGS Trajectory", "Terragen Script File (*.tgs)|*.tgs", "");
    if (path.empty()) return;
    const std::int32_t before = app_.scene.TrajectoryCount();
    ImportScript(app_.scene, path, app_.ui);
    // An open Trajectories window shows the first imported trajectory, as its own import does.
    if (animate_) animate_->ShowImported(before);
}

} // namespace arbolith
