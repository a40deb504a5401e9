/*
 * Runs the main multi-window frame: it builds the menus and toolbar, creates the child tool
 * windows and shows each of them inside the MDI area. The Landscape Settings, Objects, Map,
 * Camera, Render, Merge and Image Map windows exist from construction; the others are created the
 * first time they are asked for, so their pointers stay null until then. The windows reach each
 * other through callback hooks set here: the terrain map, the Objects list, the Trajectories
 * window and the line preview. The destructor empties these hooks before the child windows go.
 * Every window goes through ShowChild, which frames it once and places it from stored positions.
 * Closing asks MayReplaceScene first, and only then drops the recovery data and stores the window
 * geometry.
 */
#include "ui/frmMain.h"

#include "animation/flight_paths.h"
#include "compositing/merge_files.h"
#include "core/number_text.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/recent_files.h"
#include "core/scene_state.h"
#include "core/settings_store.h"
#include "core/ui.h"
#include "core/window_layout.h"
#include "platform/qt_picture_loader.h"
#include "terrain/map_view.h"
#include "ui/ToolWindow.h"
#include "ui/frmAnimate.h"
#include "ui/frmElevationCrop.h"
#include "ui/frmFlightPaths.h"
#include "ui/frmFrames.h"
#include "ui/frmImage.h"
#include "ui/frmImageMap.h"
#include "ui/frmLandscape.h"
#include "ui/frmLibrary.h"
#include "ui/frmMerge.h"
#include "ui/frmObjects.h"
#include "ui/frmPOVWorld.h"
#include "ui/frmParameters.h"
#include "ui/frmPreview.h"
#include "ui/frmPreviewDX.h"
#include "ui/frmRender.h"
#include "ui/frmRocks.h"
#include "ui/frmSettings.h"
#include "ui/frmSplash.h"
#include "ui/frmTerrain.h"
#include "ui/scene_document.h"
#include "ui/scene_history.h"
#include "ui/scene_recovery.h"
#include "ui/toolbar_icons.h"
#include "ui/window_placement.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>

#include <algorithm>

namespace arbolith {

// The history and the autosave timer are children of this window. The recovery object is owned
// through a unique_ptr.
frmMain::frmMain(AppContext& app)
    : app_(app), history_(new SceneHistory(app.scene, app.document, this)),
      recovery_(std::make_unique<SceneRecovery>("", app.settings)), autosave_(new QTimer(this)) {
    setObjectName("frmMain");
    // "[*]" is where Qt shows the modified mark that setWindowModified switches on and off below.
    setWindowTitle("Arbolith[*]");
    setWindowIcon(ProgramIcon());
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName("MDIArea");
    mdiArea_->setBackground(QColor(0x70, 0x70, 0x70));
    // A window larger than the area is scrolled to; without scroll bars the area would ask for
    // the size of its largest window, and the main window would grow beyond the screen.
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The filter is removed again in the destructor, before the child windows are destroyed.
    mdiArea_->installEventFilter(this);
    setCentralWidget(mdiArea_);
    // The menus must exist before the toolbar: BuildToolbar finds the Undo and Redo actions and
    // the mirrored items through Item, which searches the menu bar.
    BuildMenus();
    BuildToolbar();
    // Undone by UnlinkRenders in the destructor.
    LinkRenders();
    // The windows that keep their state for the whole run exist from the start, hidden.
    merge_ = new frmMerge(app_, *this);
    parameters_ = new frmParameters(app_);
    render_ = new frmRender(app_, *this);
    objects_ = new frmObjects(app_);
    // The Landscape Settings window's first values are the scene's initial world settings.
    povWorld_ = new frmPOVWorld(app_);
    // Storing the form writes its first values into the scene, and the update then shows them from
    // the scene.
    povWorld_->StoreForm();
    povWorld_->UpdateForm();
    terrain_ = new frmTerrain(app_, *this);
    imageMap_ = new frmImageMap(app_);
    // Both link methods use terrain_ and objects_, so they run only after both windows exist.
    LinkMapAndObjects();
    LinkMapAndTrajectories();
    // An empty reason means OpenGL is available; ShowPreviewWindow relies on that.
    openGLUnavailable = [] { return frmPreviewDX::OpenGLUnavailableReason(); };
    // Offers a modal crop dialog and returns nullopt when it is cancelled.
    chooseCrop = [this](const std::string& path, const ElevationRaster& preview, int width,
                        int height) -> std::optional<CropRect> {
        frmElevationCrop dialog(path, preview, width, height, this);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.Crop();
    };
    // The windows wrote their first values into the scene: that is the scene as it starts.
    StartSceneReady();
    connect(history_, &SceneHistory::modifiedChanged, this, &QWidget::setWindowModified);
    history_->beforeAnnounce = [this](const std::vector<ScenePart>& parts) {
        // A terrain file named again is read again before the map redraws.
        if (std::find(parts.begin(), parts.end(), ScenePart::Terrain) != parts.end())
            ImportTerrainOrWarn();
    };
    // The timer is single-shot, so each timeout saves and then calls ScheduleAutosave to arrange
    // the next save.
    autosave_->setSingleShot(true);
    connect(autosave_, &QTimer::timeout, this, [this] {
        Autosave();
        ScheduleAutosave();
    });
}

void frmMain::LinkMapAndObjects() {
    // The map shows the shape of the set the Objects List shows, and its clicks set that set's
    // coordinates; a placement run marks its copies on the map.
    TerrainMapLinks& links = terrain_->Links;
    // When the Objects list is hidden the map gets 0, meaning no set.
    links.ShownObjectSet = [this] { return objects_->isVisible() ? objects_->ShownObject() : 0; };
    links.SetObjectCoord1 = [this](float x, float y, float z) { objects_->SetCoord1(x, y, z); };
    links.SetObjectCoord2 = [this](float x, float y, std::optional<float> z) {
        objects_->SetCoord2(x, y, z);
    };
    ObjectsWindowHooks& hooks = objects_->hooks;
    hooks.plotShapes = [this] { terrain_->Plotshapes(); };
    hooks.imageMap = [this] { return PlacementImageMap(); };
    hooks.objectClickMode = [this] { terrain_->ClickSetsObjectCoordinates(); };
    // Ignored until startup placement is done, so the windows are not pushed about while they are
    // first laid out.
    hooks.resized = [this] {
        if (objects_->SubWindow() && startUpPlaced_) KeepClearOfOthers(objects_->SubWindow());
    };
    hooks.markPlaced = [this](const std::vector<PlacedMark>& marks, int penWidth) {
        // The line preview may not exist yet. Its view is set up once, before all the marks are
        // plotted.
        const bool preview = preview_ && preview_->PreviewOpen();
        if (preview) preview_->SetUpView();
        for (const PlacedMark& mark : marks) {
            // Each mark is converted from terrain coordinates to a pixel of the map picture before
            // it is plotted.
            const MapPicturePixel pixel = TerrainToMapPixel(app_.scene, static_cast<float>(mark.X),
                                                            static_cast<float>(mark.Y));
            terrain_->PlotMapPoint(pixel.Column, pixel.Row, mark.MarkerColour, penWidth);
            if (preview)
                preview_->PlotPreviewPoint(mark.X, mark.Y, mark.Z, mark.MarkerColour, penWidth);
        }
    };
    // A camera or target set on the map shows in the line preview when it redraws by itself.
    links.RedrawPreview = [this] {
        if (preview_) preview_->Preview3D(false);
    };
}

void frmMain::LinkMapAndTrajectories() {
    // In trajectory mode the map sets the current point of the Trajectories window, and it
    // marks that point while the window is open.
    TerrainMapLinks& links = terrain_->Links;
    links.SetTrajectoryPoint = [this](bool target, float x, float y, float z) {
        // Until the Trajectories window has been opened, animate_ is null and map clicks in
        // trajectory mode do nothing.
        if (animate_) animate_->SetMapPoint(target, x, y, z);
    };
    links.ShownFrame = [this]() -> std::optional<TrajectoryPoint> {
        return animate_ ? animate_->ShownFrame() : std::nullopt;
    };
}

// Clears every link set in the constructor so that no callback captured with this runs after this
// window is gone.
frmMain::~frmMain() {
    // The child windows go after this; the map must not follow activations while they do, and
    // the windows must not reach each other through this window any more.
    disconnect(mdiArea_, nullptr, this, nullptr);
    mdiArea_->removeEventFilter(this);
    // A window that stores its fields as it goes announces a change; nothing may follow it now.
    for (QObject* window : findChildren<QObject*>())
        disconnect(&app_.document, nullptr, window, nullptr);
    disconnect(&app_.document, nullptr, this, nullptr);
    // Emptying the hook sets leaves no std::function that captures this.
    objects_->hooks = {};
    terrain_->Links = {};
    UnlinkRenders();
}

frmSettings* frmMain::Settings() const { return settings_; }
frmLandscape* frmMain::Landscape() const { return landscape_; }
frmRocks* frmMain::Rocks() const { return rocks_; }
frmAnimate* frmMain::Animate() const { return animate_; }
frmPreview* frmMain::Preview() const { return preview_; }
frmPreviewDX* frmMain::PreviewDX() const { return previewDX_; }
frmFlightPaths* frmMain::FlightPathsWindow() const { return flightPaths_; }
frmFrames* frmMain::Frames() const { return frames_; }
// imageMap_ exists from construction, so this pointer is never null; the accessors above are null
// until their windows are first shown.
const ImageMapPicture* frmMain::PlacementImageMap() const { return &imageMap_->Picture(); }

// The object name set here is what Item later searches for. An empty shortcut sets none, and an
// empty action connects nothing.
QAction* frmMain::AddItem(QMenu* menu, const char* name, const char* caption,
                          const QKeySequence& shortcut, std::function<void()> action) {
    auto* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(name);
    if (!shortcut.isEmpty()) item->setShortcut(shortcut);
    if (action) connect(item, &QAction::triggered, this, std::move(action));
    return item;
}

void frmMain::BuildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("mnuFile");
    AddItem(file, "mnuFileOpen", "&Open", QKeySequence("Ctrl+O"), [this] { OpenCommand(); });
    AddItem(file, "mnuFileClose", "&Close", {}, [this] { CloseCommand(); });
    file->addSeparator();
    AddItem(file, "mnuFileSave", "&Save", QKeySequence("Ctrl+S"), [this] { SaveCommand(); });
    AddItem(file, "mnuFileSaveAs", "Save &As...", {}, [this] { SaveAsCommand(); });
    file->addSeparator();
    AddItem(file, "mnuGetTerragenTerrain", "Import &Terragen Terrain", QKeySequence("Ctrl+T"),
            [this] { ImportTerrainCommand(); });
    AddItem(file, "mnuGetTerrainTexture", "Import Terrain Te&xture", {},
            [this] { ImportTextureCommand(); });
    file->addSeparator();
    AddItem(file, "mnuExportTerragenScript", "&Export Terragen Script", {},
            [this] { ExportTerragenScriptCommand(); });
    AddItem(file, "mnuExportGltf", "Export &glTF...", {}, [this] { ExportGltfCommand(); });
    // Kept so UpdateRecentMenu can hide the separator when there are no recent files.
    recentSeparator_ = file->addSeparator();
    recentSeparator_->setObjectName("mnuFileBar3");
    // The items start as placeholders that UpdateRecentMenu fills or hides. Slot i opens recent
    // file i + 1; for example, mnuRecent3 opens file 3.
    for (int i = 0; i < kRecentFileCount; ++i) {
        const std::string name = "mnuRecent" + std::to_string(i + 1);
        const std::string caption = "&" + std::to_string(i + 1) + " Recent File";
        recentItems_[static_cast<std::size_t>(i)] =
            AddItem(file, name.c_str(), caption.c_str(), {}, [this, i] { OpenRecentFile(i + 1); });
    }
    file->addSeparator();
    AddItem(file, "mnuFileExit", "E&xit", {}, [this] { close(); });

    BuildEditMenu();

    QMenu* view = menuBar()->addMenu("&View");
    view->setObjectName("mnuView");
    AddItem(view, "mnuOpenPreview", "&Preview Window", QKeySequence("Ctrl+P"),
            [this] { ShowPreviewWindow(); });
    AddItem(view, "mnuViewObjects", "&Objects List", QKeySequence("Ctrl+J"),
            [this] { ShowObjectsWindow(); });
    AddItem(view, "mnuImageMap", "&Image Map", QKeySequence("Ctrl+I"),
            [this] { ShowImageMapWindow(); });
    AddItem(view, "mnuPOVWorld", "&World Settings", QKeySequence("Ctrl+W"),
            [this] { ShowWorldWindow(); });
    AddItem(view, "mnuLandscape", "&Landscape Texture", QKeySequence("Ctrl+L"),
            [this] { ShowLandscapeWindow(); });
    AddItem(view, "mnuViewParameters", "&Camera Parameters", QKeySequence("Ctrl+C"),
            [this] { ShowCameraWindow(); });
    AddItem(view, "mnuRenderSettings", "&Render Settings", QKeySequence("Ctrl+R"),
            [this] { ShowRenderWindow(); });
    AddItem(view, "mnuRenders", "Re&nders", {}, [this] { ShowRendersWindow(); });

    QMenu* tools = menuBar()->addMenu("&Tools");
    tools->setObjectName("mnuTools");
    AddItem(tools, "mnuMergeImages", "&Merge Images", QKeySequence("Ctrl+M"),
            [this] { ShowMergeWindow(); });
    AddItem(tools, "mnuBoulders", "&Boulder Generator", {}, [this] { ShowBoulderWindow(); });
    AddItem(tools, "mnuViewObjectLibrary", "Object &Library Editor", {},
            [this] { LibraryEditorCommand(); });
    AddItem(tools, "mnuOptions", "Options...", {}, [this] { ShowOptionsWindow(); });

    // The animation windows are reachable only through this menu.
    QMenu* animation = menuBar()->addMenu("&Animation");
    animation->setObjectName("mnuAnimation");
    animation->menuAction()->setObjectName("mnuAnimationMenu");
    AddItem(animation, "mnuFrames", "Trajectories...", {}, [this] { ShowTrajectoriesWindow(); });
    AddItem(animation, "mnuRunScript", "Import TGS Trajectory", {},
            [this] { ImportTrajectoryCommand(); });
    AddItem(animation, "mnuFlightPaths", "Flight Paths", {}, [this] { ShowFlightPathsWindow(); });
    AddItem(animation, "mnuRenderMovie", "Generate Animation", {}, [this] { ShowFramesWindow(); });
    AddItem(animation, "mnuMultiMerge", "Merge Multiple Frames", {},
            [this] { MergeMultipleFramesCommand(); });

    BuildWindowMenu();

    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("mnuHelp");
    AddItem(help, "mnuAbout", "&About...", {}, [this] { ShowAbout(); });
}

void frmMain::BuildEditMenu() {
    QMenu* edit = menuBar()->addMenu("&Edit");
    edit->setObjectName("mnuEdit");
    // The captions name the step: "Undo Density", "Redo Delete Object".
    QAction* undo = history_->Stack().createUndoAction(edit, "&Undo");
    undo->setObjectName("mnuEditUndo");
    undo->setShortcuts({QKeySequence("Ctrl+Z")});
    undo->setIcon(ToolbarIcon("undo"));
    QAction* redo = history_->Stack().createRedoAction(edit, "&Redo");
    redo->setObjectName("mnuEditRedo");
    redo->setShortcuts({QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")});
    redo->setIcon(ToolbarIcon("redo"));
    edit->addAction(undo);
    edit->addAction(redo);
}

void frmMain::BuildToolbar() {
    toolbar_ = addToolBar("Standard");
    toolbar_->setObjectName("StandardToolbar");
    toolbar_->setMovable(false);
    struct Button {
        const char* key;
        const char* toolTip;
    };
    // A null key stands for a separator in the toolbar.
    static constexpr Button kButtons[] = {
        {"open", "Open Scene File"},
        {"save", "Save Scene File"},
        {nullptr, nullptr},
        {"objects", "View Objects Window"},
        {"3dpreview", "View 3D Preview"},
        {"landscapesettings", "View World Settings"},
        {"camera", "View Camera Window"},
        {"render", "Render Window"},
    };
    for (const Button& button : kButtons) {
        if (!button.key) {
            toolbar_->addSeparator();
            continue;
        }
        const std::string key = button.key;
        QAction* action = toolbar_->addAction(ToolbarIcon(key), QString::fromUtf8(button.toolTip));
        action->setObjectName(QString::fromStdString(key));
        action->setToolTip(QString::fromUtf8(button.toolTip));
        // The key is captured as a std::string copy, so each button passes its own key to
        // ToolbarButtonClick.
        connect(action, &QAction::triggered, this, [this, key] { ToolbarButtonClick(key); });
        if (key == "save") {
            // Undo and Redo sit beside Save, the same actions as the Edit menu's.
            toolbar_->addAction(Item("mnuEditUndo"));
            toolbar_->addAction(Item("mnuEditRedo"));
        }
    }
    // A button stands for a menu item and follows its availability.
    const std::pair<const char*, const char*> mirrors[] = {{"objects", "mnuViewObjects"},
                                                           {"3dpreview", "mnuOpenPreview"},
                                                           {"landscapesettings", "mnuPOVWorld"}};
    for (const auto& [key, item] : mirrors) {
        for (QAction* action : toolbar_->actions()) {
            if (action->objectName() == key) action->setEnabled(Item(item)->isEnabled());
        }
    }
}

// The Objects and Landscape Settings buttons trigger their menu items instead of calling the show
// methods, so they take the same path as the menu.
void frmMain::ToolbarButtonClick(const std::string& key) {
    if (key == "open") {
        OpenCommand();
    } else if (key == "save") {
        SaveCommand();
    } else if (key == "3dpreview") {
        ShowPreviewWindow();
    } else if (key == "camera") {
        ShowCameraWindow();
    } else if (key == "render") {
        ShowRenderWindow();
    } else if (key == "objects" || key == "landscapesettings") {
        Item(key == "objects" ? "mnuViewObjects" : "mnuPOVWorld")->trigger();
    }
}

// A linear search over the actions under the menu bar, including those inside its menus. It
// returns null when no action has that name; toolbar-only actions are never found.
QAction* frmMain::Item(const char* name) const {
    for (QAction* action : menuBar()->findChildren<QAction*>()) {
        if (action->objectName() == QLatin1String(name)) return action;
    }
    return nullptr;
}

void frmMain::Load() {
    // The stored geometry is applied before any child window is shown.
    const QRect geometry = StoredMainGeometry(app_.settings);
    setGeometry(geometry);
    LoadRecentFiles(app_.scene, app_.settings);
    UpdateRecentMenu();
    ShowChild(povWorld_);
    ShowChild(objects_);
    ShowChild(terrain_);
    ShowChild(parameters_);
    // The map marks follow the camera when the Camera window is left and whenever the map is
    // looked at again; without a terrain there is no map to mark.
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
        const bool follow =
            active == terrain_->SubWindow() || lastActive_ == parameters_->SubWindow();
        lastActive_ = active;
        if (follow && !app_.scene.TerrainFile.empty()) terrain_->Plotshapes();
    });
}

void frmMain::ShowChild(ToolWindow* window) {
    QMdiSubWindow* frame = window->SubWindow();
    // The frame is created only the first time. A window that does not hide on close is deleted
    // with its frame, and the next request creates a new one.
    if (!frame) {
        frame = mdiArea_->addSubWindow(window, window->FrameFlags());
        frame->setAttribute(Qt::WA_DeleteOnClose, !window->HidesOnClose());
        frame->setWindowIcon(ProgramIcon());
        frame->adjustSize();
        if (!window->PositionKey().empty() &&
            HasStoredPosition(app_.settings, window->PositionKey())) {
            frame->move(StoredPosition(app_.settings, window->PositionKey()));
            // Once startup placement is done, a stored position is pulled inside the area's
            // current size, so a window saved on a larger screen is not shown off the visible
            // area.
            if (startUpPlaced_) {
                const QSize area = mdiArea_->contentsRect().size();
                const LayoutRect inside =
                    PulledInside({frame->x(), frame->y(), frame->width(), frame->height()},
                                 area.width(), area.height());
                frame->move(inside.x, inside.y);
            }
        } else if (startUpPlaced_) {
            PlaceInFreeSpace(frame);
        }
    }
    frame->show();
    window->show();
    mdiArea_->setActiveSubWindow(frame);
    window->setFocus();
}

void frmMain::ShowCameraWindow() {
    ShowChild(parameters_);
    parameters_->UpdateParameters();
}

void frmMain::ShowRenderWindow() { ShowChild(render_); }

void frmMain::ShowObjectsWindow() {
    ShowChild(objects_);
    objects_->SetObjectList();
}

void frmMain::ShowOptionsWindow() {
    if (!settings_) settings_ = new frmSettings(app_);
    ShowChild(settings_);
}

void frmMain::ShowLandscapeWindow() {
    if (!landscape_) landscape_ = new frmLandscape(app_);
    ShowChild(landscape_);
}

void frmMain::ShowWorldWindow() {
    // Edits not stored yet would be lost to the refresh below.
    if (povWorld_->isVisible()) povWorld_->StoreForm();
    ShowChild(povWorld_);
    povWorld_->SetLists();
    povWorld_->UpdateForm();
}

void frmMain::ShowMergeWindow() {
    // The camera values are gathered from the Camera window before the merge window shows, and
    // written back to it after.
    parameters_->GetParameters();
    ShowChild(merge_);
    parameters_->UpdateParameters();
    merge_->UpdateMergeValues();
}

void frmMain::ShowBoulderWindow() {
    if (!rocks_) rocks_ = new frmRocks(app_, *this);
    ShowChild(rocks_);
}

void frmMain::ShowImageMapWindow() { ShowChild(imageMap_); }

void frmMain::ShowTrajectoriesWindow() {
    if (!animate_) animate_ = new frmAnimate(app_, *this);
    ShowChild(animate_);
}

void frmMain::ShowPreviewWindow() {
    if (HardwarePreview(app_.settings)) {
        // Once the hardware preview exists, the OpenGL check is not repeated.
        const std::string reason = previewDX_ ? "" : openGLUnavailable();
        if (reason.empty()) {
            ShowHardwarePreview();
            return;
        }
        // The fallback is explained only once per run; later requests open the line preview
        // without a message.
        if (!openGLRefused_) {
            openGLRefused_ = true;
            app_.ui.Message(reason + "\rThe 3D Preview draws with lines instead.",
                            MessageIcon::Exclamation);
        }
    }
    ShowLinePreview();
}

void frmMain::ShowLinePreview() {
    // Whether the window is new is noted before it is created, because only a new window draws the
    // view at once.
    const bool opening = !preview_;
    if (opening) preview_ = new frmPreview(app_, *this);
    ShowChild(preview_);
    // A new window shows the view at once rather than an empty picture.
    if (opening) preview_->Preview3D(true);
}

void frmMain::ShowHardwarePreview() {
    if (!previewDX_) previewDX_ = new frmPreviewDX(app_);
    ShowChild(previewDX_);
}

void frmMain::ShowFlightPathsWindow() {
    if (!flightPaths_) flightPaths_ = new frmFlightPaths(app_);
    flightPaths_->FillLists();
    ShowChild(flightPaths_);
}

void frmMain::ShowFramesWindow() {
    if (!frames_) frames_ = new frmFrames(app_, *this);
    // Flight paths added since the window was last shown are offered too.
    frames_->FillCameraPaths();
    ShowChild(frames_);
}

void frmMain::MergeMultipleFramesCommand() {
    // The offered end is the Frames window's listed count when it has frames, else the scene's
    // frame count. max keeps the offer at least "1-1".
    int last = app_.scene.AnimationFrameCount;
    if (frames_ && frames_->ListedFrameCount() > 0) last = frames_->ListedFrameCount();
    const std::string answer =
        app_.ui.Input("Merge the frames (first-last):", "Merge Multiple Frames",
                      "1-" + std::to_string(std::max(last, 1)));
    // An empty answer ends the command without a message.
    if (answer.empty()) return;
    const auto dash = answer.find('-');
    const auto first = ParseNumber(answer.substr(0, dash));
    // A single number merges that one frame: "5" gives first = end = 5. "3-2", "0-4", "1.5-3" and
    // ends above 9999 are all refused.
    const auto end = dash == std::string::npos ? first : ParseNumber(answer.substr(dash + 1));
    if (!first || !end || *first < 1 || *end < *first || *end > 9999 ||
        *first != static_cast<int>(*first) || *end != static_cast<int>(*end)) {
        app_.ui.Message("Enter the frames as a range such as 1-120 (frames 1 to 9999).",
                        MessageIcon::Exclamation);
        return;
    }
    // Pending edits are committed before the merge values are read, so the merge sees the latest
    // settings.
    app_.document.CommitPendingEdits();
    merge_->GetMergeValues();
    MergeState merge;
    QtPictureLoader loader;
    // Animation frames are merged without false shadows.
    MergeOptions options;
    options.IncludeFalseShadows = false;
    const int lastFrame = static_cast<int>(*end);
    if (MergeFiles(static_cast<int>(*first), lastFrame, merge, app_.scene, options, &loader,
                   app_.ui)) {
        // Shows the final picture of the last frame in the range.
        ShowImage(PassFileName(app_.scene, "-Final", lastFrame));
    }
}

void frmMain::ShowImage(const std::string& imagePath) {
    // A new image of the same file replaces the window that shows the old one.
    for (QMdiSubWindow* frame : mdiArea_->subWindowList()) {
        const auto* shown = qobject_cast<frmImage*>(frame->widget());
        if (shown && shown->ImagePath() == imagePath) frame->close();
    }
    auto* image = new frmImage(app_, imagePath);
    ShowChild(image);
    PlaceImageWindow(image);
}

void frmMain::ShowAbout() {
    frmSplash splash(app_.ui, this);
    splash.exec();
}

void frmMain::UpdateRecentMenu() {
    // All slots are hidden first, so slots emptied since the last call disappear.
    for (QAction* item : recentItems_) item->setVisible(false);
    for (int i = 0; i < kRecentFileCount; ++i) {
        const std::string& path = app_.scene.RecentFiles[static_cast<std::size_t>(i)];
        // An empty slot is skipped, but later filled slots are still shown.
        if (path.empty()) continue;
        QAction* item = recentItems_[static_cast<std::size_t>(i)];
        // "&&" keeps an ampersand in a path from becoming an access key.
        QString shown = QString::fromStdString(ShortenPath(path));
        shown.replace('&', "&&");
        // The item's number becomes its access key; for example, slot 0 shows as "&1  " followed
        // by the shortened path.
        item->setText(QString("&%1  ").arg(i + 1) + shown);
        item->setData(QString::fromStdString(path));
        item->setVisible(true);
    }
    // The separator's visibility follows only the first recent file.
    recentSeparator_->setVisible(!app_.scene.RecentFiles[0].empty());
}

void frmMain::LibraryEditorCommand() {
    // No is the default answer, so confirming needs a deliberate Yes.
    const Answer answer = app_.ui.Ask(
        "The Object Library is used to define the POV-Ray objects (Trees, Rocks, etc) that are "
        "available within Arbolith.\rA basic knowledge of the POV-Ray scene language is "
        "essential before editing the Library, as it will change the configuration for all "
        "scenes rendered in the future!\rDo you want to continue?",
        Buttons::YesNo, MessageIcon::Exclamation, "Arbolith", Answer::No);
    if (answer != Answer::Yes) return;
    // The editor runs modally, so the library cannot change elsewhere while it is open.
    frmLibrary editor(app_, *this);
    editor.exec();
    // Objects may have been added, renamed or deleted.
    app_.document.AnnouncePartChanged(ScenePart::Library);
}

// A refused close (MayReplaceScene false) leaves everything as it was.
void frmMain::closeEvent(QCloseEvent* event) {
    if (!MayReplaceScene()) {
        event->ignore();
        return;
    }
    // Nothing unsaved is left behind to recover.
    recovery_->Remove();
    StoreMainGeometry(app_.settings, *this);
    // The geometry is stored before the child windows close.
    mdiArea_->closeAllSubWindows();
    event->accept();
}

} // namespace arbolith
