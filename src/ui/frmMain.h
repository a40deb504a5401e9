#pragma once
// The program's frame window: the menu bar, the toolbar and the area all child windows open in.
// It runs the file commands itself; every other command opens another window.

#include "scenefile/scene_file.h"
#include "terrain/elevation_raster.h"
#include "ui/app_context.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;

namespace arbolith {

struct ImageMapPicture;
struct RenderEnded;
class ToolWindow;
class frmAnimate;
class frmFlightPaths;
class frmImage;
class frmFrames;
class frmImageMap;
class frmLandscape;
class frmMerge;
class frmObjects;
class frmPOVWorld;
class frmParameters;
class frmPreview;
class frmPreviewDX;
class frmRender;
class frmRenders;
class RenderLauncher;
class frmRocks;
class frmSettings;
class frmTerrain;
class SceneHistory;
class SceneRecovery;

class frmMain : public QMainWindow {
    Q_OBJECT
  public:
    explicit frmMain(AppContext& app);
    ~frmMain() override;

    // Loading: position and size, the recent-file list, the first child windows.
    void Load();

    // File commands. Open, a recent file, Close and leaving the program first offer to save a
    // scene that differs from its file.
    void OpenCommand();
    // File > Close: the scene the program starts with, in place of the open one.
    void CloseCommand();
    void SaveCommand();
    void SaveAsCommand();
    void ImportTerrainCommand();
    void ImportTextureCommand();
    void ExportTerragenScriptCommand();
    // File > Export glTF...: the landscape for Blender and game engines.
    void ExportGltfCommand();
    void OpenRecentFile(int index); // 1-based
    // "Save changes to <name>?": true when the scene may be replaced (saved, discarded or not
    // modified), false on Cancel or when the save did not happen.
    bool MayReplaceScene();

    // Undo and Redo of the scene's edits, and whether the scene differs from its file.
    SceneHistory& History() const { return *history_; }
    // The scene as the program starts is what File > Close comes back to; call once the
    // start-up values are in place.
    void StartSceneReady();
    // Autosave writes a modified scene to this file (in the settings folder) every
    // "AutosaveMinutes" of the Options; an empty path turns autosave and recovery off.
    void SetRecoveryFile(const std::string& path);
    // One autosave now: a modified scene goes to the recovery file.
    void Autosave();
    // At start: a recovery file newer than its scene is offered back.
    void OfferRecovery();
    void LibraryEditorCommand();
    // Reads a scene file and refreshes everything that shows it; false when nothing was loaded.
    bool OpenScene(const std::string& path);
    // Imports TerrainFile (a flat terrain when there is none) and redraws what shows it.
    void LoadTerrain();
    // Imports TerrainFile, warning when the file named is missing.
    void ImportTerrainOrWarn();
    // Elevation data of another format: the square to use chosen, converted into a terrain
    // file of the Terrains folder, which the scene then names.
    void ImportElevationData(const std::string& path);
    // Asks for the square of a raster to import (the crop dialog); nothing on Cancel.
    std::function<std::optional<CropRect>(const std::string& path, const ElevationRaster& preview,
                                          int width, int height)>
        chooseCrop;

    // Window commands.
    void ShowCameraWindow();
    void ShowRenderWindow();
    // The Renders window: every POV-Ray run. Asked for, it comes to the front.
    void ShowRendersWindow();
    // A render started: the Renders window opens (or stays open) without taking the front or
    // the focus from the window the user works in.
    void OpenRendersWindowForRender();
    // A render that failed: POV-Ray's error lines and where its whole log is.
    void ReportFailedRender(const RenderEnded& ended);
    // The next render started through Launcher() is the object preview.
    void ExpectPreviewRender();
    void ShowOptionsWindow();
    void ShowLandscapeWindow();
    // The Objects List, its library object list refilled.
    void ShowObjectsWindow();

    // Landscape Settings: shown and focused, its layer lists rebuilt, the scene shown.
    void ShowWorldWindow();
    // Merge Images: both windows' values into the scene, the window shown, the scene back in.
    void ShowMergeWindow();
    void ShowBoulderWindow();
    // The Object Placement Image Map, shown and focused.
    void ShowImageMapWindow();
    void ShowAbout();
    // Trajectories: opened with the scene's trajectories (a blank one when there are none).
    void ShowTrajectoriesWindow();
    // "Import TGS Trajectory": a Terragen script read into new trajectories.
    void ImportTrajectoryCommand();
    frmAnimate* Animate() const;
    // Animation: Define Flight Paths (its lists filled anew at every opening) and Generate
    // Animation (its camera path list refilled, keeping the chosen path).
    void ShowFlightPathsWindow();
    void ShowFramesWindow();
    // Asks for the frames to merge (the animation's frames offered) and merges their passes.
    void MergeMultipleFramesCommand();
    // A rendered or merged image in a window of its own, in place of one showing the same file.
    void ShowImage(const std::string& imagePath);
    // The 3D preview: the "DirectX" option picks the OpenGL view, else the line view; without
    // OpenGL the line view opens after one message.
    void ShowPreviewWindow();
    // Why OpenGL cannot be used here, empty when it can; asked before the OpenGL view opens.
    std::function<std::string()> openGLUnavailable;
    void ShowLinePreview();
    // The OpenGL preview, without asking whether OpenGL can be had.
    void ShowHardwarePreview();

    // The six recent-file items of the File menu from the scene's list.
    void UpdateRecentMenu();

    // Shows a child window inside the main window (at its stored place the first time) and
    // focuses it.
    void ShowChild(ToolWindow* window);

    QMdiArea* MDIArea() const { return mdiArea_; }
    AppContext& App() const { return app_; }
    QAction* Item(const char* name) const;
    QToolBar* StandardToolbar() const { return toolbar_; }
    frmParameters* Parameters() const { return parameters_; }
    frmRender* Render() const { return render_; }
    frmRenders* Renders() const { return renders_; }
    // Starts and follows every render of the desktop program.
    RenderLauncher* Launcher() const { return launcher_; }
    frmObjects* Objects() const { return objects_; }
    frmTerrain* Terrain() const { return terrain_; }
    frmSettings* Settings() const;
    frmLandscape* Landscape() const;
    frmPOVWorld* POVWorld() const { return povWorld_; }
    frmMerge* Merge() const { return merge_; }
    frmRocks* Rocks() const;
    // The 3D previews while they are open.
    frmPreview* Preview() const;
    frmPreviewDX* PreviewDX() const;
    frmImageMap* ImageMap() const { return imageMap_; }
    frmFlightPaths* FlightPathsWindow() const;
    frmFrames* Frames() const;
    // The painting every placement reads: Plot on Terrain and the render commands pass it on.
    const ImageMapPicture* PlacementImageMap() const;

    // Window menu: every shown window at its place in the default layout, its stored position
    // forgotten; the checkable entries of the open windows are rebuilt each time it opens.
    // A main window that reaches beyond the screen is first brought back onto it (maximised).
    void ArrangeDefaultLayout();
    // Window > Tile: the shown windows in a grid filling the work area, never beyond it.
    void TileWindows();
    QMenu* WindowMenu() const { return windowMenu_; }

    // Runs a toolbar button by its key; unknown keys do nothing.
    void ToolbarButtonClick(const std::string& key);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Follows the work area's size while the windows still stand where the layout put them.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildMenus();
    void BuildEditMenu();
    void ScheduleAutosave();
    // Replaces the scene with one read from the recovery file; its file still holds saved.
    void RestoreRecovery(const std::string& scenePath);
    void LinkMapAndObjects();
    void LinkMapAndTrajectories();
    void LinkRenders();
    void UnlinkRenders();
    void BuildToolbar();
    void BuildWindowMenu();
    void FillWindowMenu();
    // The first windows in order of importance: the map, Camera, Objects List, Render and
    // Landscape Settings.
    std::vector<ToolWindow*> LayoutOrder() const;
    // A window shown without a stored position takes the free place nearest the top-left.
    void PlaceInFreeSpace(QMdiSubWindow* frame);
    // After a window grew: keeps it inside the area and off the terrain map, moved the least.
    void KeepClearOfOthers(QMdiSubWindow* frame);
    // Sizes a rendered-image window to its image (or to fit the area) and finds it a free place.
    void PlaceImageWindow(frmImage* image);
    // Once the main window has its size: the start-up windows without a stored position are
    // laid out, and stored positions beyond the area are pulled in.
    void PlaceStartUpWindows();
    // True while every shown window stands where the default layout put it: a window manager
    // maximises the main window only after it is shown, and the layout follows that size.
    bool StillAsLaidOut() const;
    // Brings a main window larger than the screen, or partly beyond it, back onto the screen.
    void FitMainWindowToScreen();
    QAction* AddItem(QMenu* menu, const char* name, const char* caption,
                     const QKeySequence& shortcut, std::function<void()> action);
    // What the scene reader and writer refresh in the windows.
    void ShowScenePath(); // caption and recent-file menu after a load or save
    bool SaveScene(const std::string& path);

    AppContext& app_;
    SceneHistory* history_;
    std::unique_ptr<SceneRecovery> recovery_;
    QTimer* autosave_;
    SavedScene startScene_;
    QMdiArea* mdiArea_;
    QToolBar* toolbar_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QList<QAction*> windowEntries_;
    bool startUpPlaced_ = false;
    std::vector<std::pair<QPointer<QMdiSubWindow>, QRect>> laidOut_;
    std::array<QAction*, 6> recentItems_{};
    QAction* recentSeparator_ = nullptr;
    frmParameters* parameters_ = nullptr;
    frmRender* render_ = nullptr;
    RenderLauncher* launcher_ = nullptr;
    frmRenders* renders_ = nullptr;
    QLabel* renderStatus_ = nullptr;
    frmObjects* objects_ = nullptr;
    frmPOVWorld* povWorld_ = nullptr;
    frmMerge* merge_ = nullptr;
    frmTerrain* terrain_ = nullptr;
    frmImageMap* imageMap_ = nullptr;
    QPointer<QWidget> lastActive_;
    QPointer<frmSettings> settings_;
    QPointer<frmLandscape> landscape_;
    QPointer<frmRocks> rocks_;
    QPointer<frmAnimate> animate_;
    QPointer<frmPreview> preview_;
    QPointer<frmPreviewDX> previewDX_;
    QPointer<frmFlightPaths> flightPaths_;
    QPointer<frmFrames> frames_;
    bool openGLRefused_ = false;
};

} // namespace arbolith
