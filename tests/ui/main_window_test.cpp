/*
 * Drives the main window through the UI fixture, which supplies the scene, the settings store,
 * scripted file dialogs (dialogs) and a recorder of message boxes and questions (ui). Each test
 * gets the window from Main(), queues answers in dialogs.answers or ui.answers before the command
 * that uses them, and then checks the recorded calls, the widgets and the scene. Several tests
 * call a dialog with no answer queued and expect it to act as cancelled, leaving the scene
 * unchanged. The areas covered are the menus and toolbar, MDI frames, opening, saving and closing
 * scenes, the recent-file menu, the import and export dialogs, and window positions kept in the
 * settings store.
 */
#include "ui_fixture.h"

#include "core/number_text.h"
#include "core/recent_files.h"
#include "scenefile/scene_file.h"
#include "ui/frmParameters.h"
#include "ui/frmRender.h"
#include "ui/frmSettings.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <filesystem>

namespace arbolith::testing {
namespace {

using MainWindowTest = UiFixture;

// Finds a menu by object name among the menu bar's descendants, and returns null when none
// matches.
QMenu* TopMenu(frmMain& main, const char* name) { return main.menuBar()->findChild<QMenu*>(name); }

// The File menu as names, "-" for a separator.
std::vector<std::string> Layout(const QMenu* menu) {
    std::vector<std::string> names;
    for (const QAction* action : menu->actions()) {
        // A separator becomes "-" only when it has no object name, so a named separator such as
        // mnuFileBar3 keeps its name and its visibility can be checked on its own.
        names.push_back(action->isSeparator() && action->objectName().isEmpty()
                            ? "-"
                            : action->objectName().toStdString());
    }
    return names;
}

TEST_F(MainWindowTest, MenusHoldEveryItemWithItsCaptionShortcutAndVisibility) {
    frmMain& main = Main();
    std::vector<std::string> tops;
    // Top-level captions keep their & mnemonic markers, so they are compared as raw text.
    for (const QAction* action : main.menuBar()->actions())
        tops.push_back(action->text().toStdString());
    EXPECT_EQ(tops, (std::vector<std::string>{"&File", "&Edit", "&View", "&Tools", "&Animation",
                                              "&Window", "&Help"}));
    EXPECT_TRUE(TopMenu(main, "mnuAnimation")->menuAction()->isVisible());

    // The list fixes the exact order: three unnamed separators, and the named mnuFileBar3
    // separator directly before the six recent-file slots.
    EXPECT_EQ(Layout(TopMenu(main, "mnuFile")), (std::vector<std::string>{"mnuFileOpen",
                                                                          "mnuFileClose",
                                                                          "-",
                                                                          "mnuFileSave",
                                                                          "mnuFileSaveAs",
                                                                          "-",
                                                                          "mnuGetTerragenTerrain",
                                                                          "mnuGetTerrainTexture",
                                                                          "-",
                                                                          "mnuExportTerragenScript",
                                                                          "mnuExportGltf",
                                                                          "mnuFileBar3",
                                                                          "mnuRecent1",
                                                                          "mnuRecent2",
                                                                          "mnuRecent3",
                                                                          "mnuRecent4",
                                                                          "mnuRecent5",
                                                                          "mnuRecent6",
                                                                          "-",
                                                                          "mnuFileExit"}));

    // One row per action: object name, caption with its & mnemonic, shortcut in Qt's portable text
    // form (empty when there is none), and visibility.
    struct Expected {
        const char* name;
        const char* caption;
        const char* shortcut;
        bool visible;
    };
    const Expected items[] = {
        {"mnuFileOpen", "&Open", "Ctrl+O", true},
        {"mnuFileClose", "&Close", "", true},
        {"mnuFileSave", "&Save", "Ctrl+S", true},
        {"mnuFileSaveAs", "Save &As...", "", true},
        {"mnuGetTerragenTerrain", "Import &Terragen Terrain", "Ctrl+T", true},
        {"mnuGetTerrainTexture", "Import Terrain Te&xture", "", true},
        {"mnuExportTerragenScript", "&Export Terragen Script", "", true},
        {"mnuExportGltf", "Export &glTF...", "", true},
        {"mnuFileExit", "E&xit", "", true},
        {"mnuEditUndo", "&Undo", "Ctrl+Z", true},
        {"mnuEditRedo", "&Redo", "Ctrl+Shift+Z", true},
        {"mnuOpenPreview", "&Preview Window", "Ctrl+P", true},
        {"mnuViewObjects", "&Objects List", "Ctrl+J", true},
        {"mnuImageMap", "&Image Map", "Ctrl+I", true},
        {"mnuPOVWorld", "&World Settings", "Ctrl+W", true},
        {"mnuLandscape", "&Landscape Texture", "Ctrl+L", true},
        {"mnuViewParameters", "&Camera Parameters", "Ctrl+C", true},
        {"mnuRenderSettings", "&Render Settings", "Ctrl+R", true},
        {"mnuMergeImages", "&Merge Images", "Ctrl+M", true},
        {"mnuBoulders", "&Boulder Generator", "", true},
        {"mnuViewObjectLibrary", "Object &Library Editor", "", true},
        {"mnuOptions", "Options...", "", true},
        {"mnuFrames", "Trajectories...", "", true},
        {"mnuRunScript", "Import TGS Trajectory", "", true},
        {"mnuFlightPaths", "Flight Paths", "", true},
        {"mnuRenderMovie", "Generate Animation", "", true},
        {"mnuMultiMerge", "Merge Multiple Frames", "", true},
        {"mnuAbout", "&About...", "", true},
    };
    for (const Expected& item : items) {
        // SCOPED_TRACE tags each failure with the row's name, because every row runs the same
        // expectations.
        SCOPED_TRACE(item.name);
        QAction* action = main.Item(item.name);
        // ASSERT_NE returns from the whole test, so a missing action also ends the checks on the
        // rows after it.
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text().toStdString(), item.caption);
        // QKeySequence::toString gives the portable form, such as "Ctrl+Shift+Z", so the table's
        // shortcuts are written that way.
        EXPECT_EQ(action->shortcut().toString().toStdString(), item.shortcut);
        EXPECT_EQ(action->isVisible(), item.visible);
    }
    // Ctrl+C in a text box still copies: the box claims its standard shortcuts first.
    EXPECT_EQ(main.Item("mnuViewParameters")->shortcutContext(), Qt::WindowShortcut);
}

// Frames on screen whose window has gone.
int EmptyFrames(const frmMain& main) {
    int empty = 0;
    for (const QMdiSubWindow* frame : main.MDIArea()->subWindowList())
        empty += frame->isVisible() && !(frame->widget() && frame->widget()->isVisible()) ? 1 : 0;
    return empty;
}

TEST_F(MainWindowTest, WindowsThatCloseThemselvesTakeTheirFrameAlong) {
    frmMain& main = Main();
    main.ShowOptionsWindow();
    // OK closes the settings window from inside; its frame must go at once, even though the widget
    // is deleted later.
    Find<QPushButton>(main.Settings(), "OKButton")->click();
    EXPECT_EQ(EmptyFrames(main), 0);
    // Flushes deferred deletions so a deleteLater on the settings window takes effect, after which
    // Settings() must report null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main.Settings(), nullptr);

    // A window kept for the whole run and one that goes, each closed from inside.
    main.ShowRenderWindow();
    main.Render()->close();
    // The image path does not exist, yet the test expects the window to open as the active
    // subwindow, which the next line closes through its widget.
    main.ShowImage((home.path() / "none.tga").string());
    main.MDIArea()->activeSubWindow()->widget()->close();
    EXPECT_EQ(EmptyFrames(main), 0);

    // Reopening after those closes must give visible windows again, whether the earlier ones were
    // deleted or only hidden.
    main.ShowOptionsWindow();
    main.ShowRenderWindow();
    EXPECT_TRUE(main.Settings()->isVisible());
    EXPECT_TRUE(main.Render()->isVisible());
}

TEST_F(MainWindowTest, CloseReturnsToTheSceneTheProgramStartsWith) {
    frmMain& main = Main();
    // Saved form of the starting scene, taken before any field changes, to compare with the scene
    // after Close.
    const SavedScene start = scene.Saved();
    scene.Camera.X = 42;
    scene.SunHead = 17;
    const std::string path = home.File("closing.sce");
    // The changed scene is written and then reopened, so what Close must throw away is an opened
    // file and not just edits in memory.
    ASSERT_TRUE(WriteSceneFile(scene, path, ui));
    ASSERT_TRUE(main.OpenScene(path));
    auto* camX = main.Parameters()->findChild<QLineEdit*>("CamX");
    ASSERT_NE(camX, nullptr);
    EXPECT_EQ(camX->text(), "42");
    EXPECT_FALSE(main.isWindowModified());

    // Drops the calls recorded while opening, so only the prompts from Close are checked.
    ui.calls.clear();
    main.Item("mnuFileClose")->trigger(); // unmodified: nothing to ask or tell
    for (const UiCall& call : ui.calls) EXPECT_NE(call.kind, "ask");
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(scene.Saved(), start);
    // The camera field is refilled from the reset scene, formatted with NumberToText, which gives
    // the same text the window shows.
    EXPECT_EQ(camX->text().toStdString(), NumberToText(start.Camera.X));
    // With no file the title has no path; "[*]" is Qt's placeholder for the modified marker, shown
    // only while windowModified is set.
    EXPECT_EQ(main.windowTitle().toStdString(), "Arbolith - [*]");
}

TEST_F(MainWindowTest, ToolbarButtonsCarryTheirKeysAndToolTipsAndOpenTheirWindows) {
    frmMain& main = Main();
    std::vector<std::string> keys, tips;
    for (const QAction* action : main.StandardToolbar()->actions()) {
        // Separators are recorded as "-" and have no tooltip, so keys holds ten entries and tips
        // nine.
        keys.push_back(action->isSeparator() ? "-" : action->objectName().toStdString());
        if (!action->isSeparator()) tips.push_back(action->toolTip().toStdString());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"open", "save", "mnuEditUndo", "mnuEditRedo", "-",
                                              "objects", "3dpreview", "landscapesettings", "camera",
                                              "render"}));
    EXPECT_EQ(tips, (std::vector<std::string>{"Open Scene File", "Save Scene File", "Undo", "Redo",
                                              "View Objects Window", "View 3D Preview",
                                              "View World Settings", "View Camera Window",
                                              "Render Window"}));

    // Closing the camera subwindow only hides it; isVisibleTo tests it against the main window,
    // and the camera button must show it again.
    main.Parameters()->SubWindow()->close();
    ASSERT_FALSE(main.Parameters()->isVisibleTo(&main));
    main.ToolbarButtonClick("camera");
    EXPECT_TRUE(main.Parameters()->SubWindow()->isVisible());
    // The render window opens on demand and becomes the active subwindow.
    main.ToolbarButtonClick("render");
    ASSERT_NE(main.Render()->SubWindow(), nullptr);
    EXPECT_EQ(main.MDIArea()->activeSubWindow(), main.Render()->SubWindow());
    // An unknown key must be ignored, with no dialog and no message.
    main.ToolbarButtonClick("no such key");
    main.ToolbarButtonClick("open"); // the open dialog, cancelled
    // Only the open button reached a file dialog, and its cancel added no ui call.
    EXPECT_EQ(dialogs.calls.size(), 1u);
    EXPECT_TRUE(ui.calls.empty());
}

TEST_F(MainWindowTest, SaveAsksForAPathOnceThenSavesThereWithCaptionAndRecentFile) {
    // The Scenes folder must exist so it can be offered as the starting folder for a scene that
    // was never saved.
    std::filesystem::create_directories(home.File("Scenes"));
    frmMain& main = Main();
    const std::string path = home.File("valley.sce");
    // The queued path is the save dialog's answer for the first Save.
    dialogs.answers.push_back(path);
    main.SaveCommand();
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, "save");
    // Filters are recorded as description|pattern pairs separated by pipes.
    EXPECT_EQ(dialogs.calls[0].filter, "Scene Files (*.sce)|*.sce|All Files (*.*)|*.*");
    EXPECT_EQ(dialogs.calls[0].initialPath, home.File("Scenes")); // a scene never saved
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(main.windowTitle().toStdString(), "Arbolith - " + path + "[*]");
    // The saved path becomes the first recent file, and the first recent menu item carries it as
    // its data.
    EXPECT_EQ(scene.RecentFiles[0], path);
    EXPECT_EQ(main.Item("mnuRecent1")->data().toString().toStdString(), path);
    EXPECT_TRUE(main.Item("mnuRecent1")->isVisible());
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"File saved."});

    // What the Camera window shows is saved, and a second Save needs no dialog.
    std::filesystem::remove(path);
    Find<QLineEdit>(main.Parameters(), "CamX")->setText("77");
    main.SaveCommand();
    EXPECT_EQ(dialogs.calls.size(), 1u);
    // Scene files hold "Key= value" lines ending in CRLF; the typed 77 shows up as entered.
    EXPECT_EQ(ReadFileBytes(path).find("CameraX= 77\r\n") != std::string::npos, true);

    // Save As offers the current path; cancelling changes nothing.
    main.SaveAsCommand();
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[1].initialPath, path);
    // The cancelled Save As leaves WorldFileName as it was.
    EXPECT_EQ(scene.WorldFileName, path);
}

TEST_F(MainWindowTest, OpeningASceneRefreshesCaptionCameraWindowAndRecentMenu) {
    frmMain& main = Main();
    const std::string path = home.File("hills.sce");
    // Camera X and zoom are typed in the window, so the save stores 12.5 and 3.
    Find<QLineEdit>(main.Parameters(), "CamX")->setText("12.5");
    Find<QLineEdit>(main.Parameters(), "TerragenZoom")->setText("3");
    dialogs.answers.push_back(path);
    main.SaveAsCommand();
    // The window and scene are then moved away from the saved values and the recent list is
    // emptied, so every value checked later must come from the reopened file.
    Find<QLineEdit>(main.Parameters(), "CamX")->setText("0");
    Find<QLineEdit>(main.Parameters(), "TerragenZoom")->setText("1.414556");
    scene.Camera.X = 0;
    scene.RecentFiles = {};

    main.OpenRecentFile(1); // empty entry: nothing happens
    EXPECT_EQ(scene.Camera.X, 0);
    // Answers are taken in order: first the open dialog's path, then the question about the
    // changes made since the save.
    dialogs.answers.push_back(path);
    ui.answers.push_back(Answer::No); // the changes since the save are discarded
    main.OpenCommand();
    // The open dialog starts at the current scene's path.
    EXPECT_EQ(dialogs.calls.back().initialPath, path);
    EXPECT_EQ(scene.Camera.X, 12.5f);
    EXPECT_EQ(Find<QLineEdit>(main.Parameters(), "CamX")->text().toStdString(), "12.5");
    // The loaded zoom is what the lens now describes.
    EXPECT_EQ(Find<QLineEdit>(main.Parameters(), "TerragenZoom")->text().toStdString(), "3");
    // With the loaded zoom of 3, the lens box shows (Custom) and the focal length field shows 54.
    EXPECT_EQ(Find<QComboBox>(main.Parameters(), "LensType")->currentText().toStdString(),
              "(Custom)");
    EXPECT_EQ(Find<QLineEdit>(main.Parameters(), "FocalLength")->text().toStdString(), "54");
    EXPECT_EQ(main.windowTitle().toStdString(), "Arbolith - " + path + "[*]");
    EXPECT_EQ(scene.RecentFiles[0], path);
}

TEST_F(MainWindowTest, OpeningABinaryFileKeepsTheOpenSceneWithOneMessage) {
    frmMain& main = Main();
    const std::string path = home.File("hills.sce");
    Find<QLineEdit>(main.Parameters(), "CamX")->setText("12.5");
    dialogs.answers.push_back(path);
    main.SaveAsCommand();
    const std::string picture = home.File("picture.sce");
    // The literal holds embedded NUL bytes, so it is copied with an explicit length; sizeof minus
    // one drops only the literal's terminator.
    const char bitmap[] = "BM\0\0\x36\0\0\0Width=3\r\n\xff\xfe=\0";
    WriteFileBytes(picture, std::string(bitmap, sizeof bitmap - 1));
    // Copy of the recent list, to show that a failed open leaves it alone.
    const auto recent = scene.RecentFiles;
    ui.calls.clear();

    dialogs.answers.push_back(picture);
    main.OpenCommand();
    // Exactly one message: the failed read is reported once and nothing else follows.
    EXPECT_EQ(ui.Messages().size(), 1u);
    // Title, file name, recent list and camera value all stay those of the scene saved above.
    EXPECT_EQ(main.windowTitle().toStdString(), "Arbolith - " + path + "[*]");
    EXPECT_EQ(scene.WorldFileName, path);
    EXPECT_EQ(scene.RecentFiles, recent);
    EXPECT_EQ(main.Item("mnuRecent1")->data().toString().toStdString(), path);
    EXPECT_EQ(scene.Camera.X, 12.5f);
}

TEST_F(MainWindowTest, AnExceptionInASlotIsReportedAndTheProgramGoesOn) {
    frmMain& main = Main();
    scene.Camera.X = 42;
    GuardedApplication& application = TestApplication();
    // Reports go to the recording ui only while it is set, and it is reset to null before the
    // checks.
    application.SetReportUi(&ui);
    bool later = false;
    // Two zero-delay timers throw: one a std::out_of_range from at(3) on an empty vector, one a
    // plain int. The third timer fires a millisecond later to show the event loop kept running.
    QTimer::singleShot(0, &main, [] { (void)std::vector<int>{}.at(3); });
    QTimer::singleShot(0, &main, [] { throw 7; });
    QTimer::singleShot(1, &main, [&later] { later = true; });
    // Waits at most about one second, 100 waits of 10 ms, for the last timer.
    for (int i = 0; i < 100 && !later; ++i) QTest::qWait(10);
    application.SetReportUi(nullptr);
    EXPECT_TRUE(later);

    ASSERT_EQ(ui.Messages().size(), 2u);
    // The out_of_range text mentions vector; the int has no text, so it is reported as the escaped
    // form of "unknown error".
    EXPECT_NE(ui.Messages()[0].find("vector"), std::string::npos);
    EXPECT_EQ(ui.Messages()[1], GuardedApplication::EscapedErrorText("unknown error"));
    for (const auto& call : ui.calls) {
        if (call.kind == "message") {
            EXPECT_EQ(call.icon, MessageIcon::Critical);
        }
    }
    EXPECT_TRUE(main.isVisible());
    // The errors did not reset the scene.
    EXPECT_EQ(scene.Camera.X, 42);
}

TEST_F(MainWindowTest, RecentMenuShowsFilledEntriesWithShortenedPaths) {
    // Six slots with only the second filled; the store is given the same entry, RecentFiles/2,
    // before the window is built.
    scene.RecentFiles = {"", "/b.sce", "", "", "", ""};
    settings.Set("RecentFiles", "2", "/b.sce");
    frmMain& main = Main();
    EXPECT_FALSE(main.Item("mnuRecent1")->isVisible());
    EXPECT_TRUE(main.Item("mnuRecent2")->isVisible());
    // Menu text is "&" and the slot number, two spaces, then the path.
    EXPECT_EQ(main.Item("mnuRecent2")->text().toStdString(), "&2  /b.sce");
    // With entry 1 empty the separator above the list goes too.
    EXPECT_FALSE(main.Item("mnuFileBar3")->isVisible());

    // For this path the shown text keeps the last three components after ".../" and doubles the &,
    // so it is not read as a mnemonic.
    const std::string longPath = "/home/someone/Landscapes/Scenes/My Valleys & Hills/valley.sce";
    scene.RecentFiles = {longPath, "", "", "", "", ""};
    main.UpdateRecentMenu();
    EXPECT_TRUE(main.Item("mnuFileBar3")->isVisible());
    EXPECT_EQ(main.Item("mnuRecent1")->text().toStdString(),
              "&1  .../Scenes/My Valleys && Hills/valley.sce");
    // The item's data keeps the full path, which is what opening uses.
    EXPECT_EQ(main.Item("mnuRecent1")->data().toString().toStdString(), longPath);
    for (int i = 2; i <= 6; ++i) {
        EXPECT_FALSE(main.Item(("mnuRecent" + std::to_string(i)).c_str())->isVisible());
    }
}

TEST_F(MainWindowTest, CancelledImportDialogsLeaveTheSceneAlone) {
    frmMain& main = Main();
    scene.TerrainFile = "/old.ter";
    scene.Texture = "/old.png";
    // No answers are queued, so both dialogs cancel.
    main.ImportTerrainCommand();
    main.ImportTextureCommand();
    EXPECT_EQ(scene.TerrainFile, "/old.ter");
    EXPECT_EQ(scene.Texture, "/old.png");
    ASSERT_EQ(dialogs.calls.size(), 2u);
    // Terragen files and the elevation formats, together first and then each on their own.
    const std::string filter = dialogs.calls[0].filter;
    // rfind from position 0 checks that the filter begins with this text.
    EXPECT_EQ(filter.rfind("Terrains and Elevation Data (*.ter;*.terrain;*.tif;", 0), 0u);
    EXPECT_NE(filter.find("|Terrain Files (*.ter;*.terrain)|*.ter;*.terrain|"), std::string::npos);
    EXPECT_NE(filter.find("|Elevation Data (GeoTIFF, SRTM, ASCII Grid, ENVI, PNG)|*.tif;*.tiff;"
                          "*.hgt;*.asc;"),
              std::string::npos);
    // The last 20 characters are exactly the All Files pair, so that pair comes last.
    EXPECT_EQ(filter.substr(filter.size() - 20), "|All Files (*.*)|*.*");
    EXPECT_EQ(dialogs.calls[1].filter, "POV-Ray Textures (gif, tga, png)|*.gif;*.tga;*.png");

    // Choosing a texture clears the MaterialMap flag.
    scene.MaterialMap = kTrue;
    dialogs.answers.push_back("/new.png");
    main.ImportTextureCommand();
    EXPECT_EQ(scene.Texture, "/new.png");
    EXPECT_EQ(scene.MaterialMap, kFalse);
}

TEST_F(MainWindowTest, OpenAndImportDialogsStartInTheirFolderThenTheLastOneUsed) {
    for (const char* folder : {"Scenes", "Terrains", "Textures", "elsewhere"}) {
        std::filesystem::create_directories(home.File(folder));
    }
    frmMain& main = Main();
    // With the scene path cleared, the open dialog falls back to the Scenes folder.
    scene.WorldFileName.clear();
    main.OpenCommand();
    main.ImportTerrainCommand();
    main.ImportTextureCommand();
    ASSERT_EQ(dialogs.calls.size(), 3u);
    EXPECT_EQ(dialogs.calls[0].initialPath, home.File("Scenes"));
    EXPECT_EQ(dialogs.calls[1].initialPath, home.File("Terrains"));
    EXPECT_EQ(dialogs.calls[2].initialPath, home.File("Textures"));

    // Call 3 picks a texture in another folder. The texture dialog after it (call 4) starts there,
    // while the terrain dialog (call 5) keeps its own folder.
    dialogs.answers.push_back(home.File("elsewhere/sand.png"));
    main.ImportTextureCommand();
    main.ImportTextureCommand();
    main.ImportTerrainCommand();
    EXPECT_EQ(dialogs.calls[4].initialPath, home.File("elsewhere"));
    EXPECT_EQ(dialogs.calls[5].initialPath, home.File("Terrains"));
}

TEST_F(MainWindowTest, ExportTerragenScriptWritesTheCameraShownWhereTheUserChose) {
    frmMain& main = Main();
    main.ExportTerragenScriptCommand(); // cancelled
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].title, "Save Static Camera Position as Terragen Script:");
    EXPECT_EQ(dialogs.calls[0].filter, "Script Files (*.tgs)|*.tgs|All Files (*.*)|*.*");
    // With no earlier export, the dialog gets an empty initial path.
    EXPECT_EQ(dialogs.calls[0].initialPath, "");

    const std::string path = home.File("camera.tgs");
    // The value typed in the camera window reaches the scene before the export writes it.
    Find<QLineEdit>(main.Parameters(), "CamX")->setText("64");
    dialogs.answers.push_back(path);
    main.ExportTerragenScriptCommand();
    EXPECT_EQ(scene.Camera.X, 64);
    EXPECT_FALSE(ReadFileBytes(path).empty());
}

TEST_F(MainWindowTest, LibraryEditorAsksFirstWithAWarning) {
    Main().LibraryEditorCommand();
    // With no answer queued the question is the only call recorded, so nothing follows it.
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].kind, "ask");
    EXPECT_EQ(ui.calls[0].icon, MessageIcon::Exclamation);
    // Lines in the question are separated by \r.
    EXPECT_EQ(ui.calls[0].text,
              "The Object Library is used to define the POV-Ray objects (Trees, Rocks, etc) that "
              "are available within Arbolith.\rA basic knowledge of the POV-Ray scene language "
              "is essential before editing the Library, as it will change the configuration for "
              "all scenes rendered in the future!\rDo you want to continue?");
}

TEST_F(MainWindowTest, WindowPositionsComeFromTheStoreAndGoBackUnlessMinimised) {
    // Left and Top stored under Settings place the camera frame when the window is built.
    settings.Set("Settings", "ParametersLeft", "30");
    settings.Set("Settings", "ParametersTop", "40");
    frmMain& main = Main();
    QMdiSubWindow* camera = main.Parameters()->SubWindow();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->pos(), QPoint(30, 40));

    camera->move(55, 66);
    // Closing writes the frame's position back as text.
    camera->close();
    EXPECT_EQ(settings.Get("Settings", "ParametersLeft", ""), "55");
    EXPECT_EQ(settings.Get("Settings", "ParametersTop", ""), "66");
    // The Camera window keeps its values: closing only hides it.
    EXPECT_FALSE(camera->isVisible());
    main.ShowCameraWindow();
    EXPECT_EQ(camera->pos(), QPoint(55, 66));

    // A minimised frame's position is not stored, so the saved values stay 55 and 66.
    camera->showMinimized();
    camera->close();
    EXPECT_EQ(settings.Get("Settings", "ParametersLeft", ""), "55");

    // Closing the main window stores its own size.
    main.close();
    EXPECT_FALSE(settings.Get("Settings", "MainWidth", "").empty());
}

} // namespace
} // namespace arbolith::testing
