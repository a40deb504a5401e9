#include "ui/screenshots.h"

#include "animation/trajectory_geometry.h"
#include "core/paths.h"
#include "core/scene_state.h"
#include "terrain/elevation.h"
#include "ui/ImageMapCanvas.h"
#include "ui/colour_button.h"
#include "ui/frmAnimate.h"
#include "ui/frmElevationCrop.h"
#include "ui/frmExportGltf.h"
#include "ui/frmFlightPaths.h"
#include "ui/frmFrames.h"
#include "ui/frmHeights.h"
#include "ui/frmImage.h"
#include "ui/frmImageMap.h"
#include "ui/frmLandscape.h"
#include "ui/frmLibrary.h"
#include "ui/frmMain.h"
#include "ui/frmMerge.h"
#include "ui/frmObjects.h"
#include "ui/frmPOVWorld.h"
#include "ui/frmParameters.h"
#include "ui/frmPreview.h"
#include "ui/frmPreviewDX.h"
#include "ui/frmProgress.h"
#include "ui/frmRender.h"
#include "ui/frmRenders.h"
#include "ui/frmRocks.h"
#include "ui/frmSettings.h"
#include "ui/frmSplash.h"
#include "ui/frmTerrain.h"
#include "ui/qt_ui.h"
#include "ui/render_launcher.h"
#include "ui/scene_document.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace arbolith {

namespace {

// A window's control by the name it gives it; the staging below drives the windows the way a
// user would, through their controls. A missing control is a fault of this tool.
template <class W> W& Control(const QWidget& window, const char* name) {
    W* control = window.findChild<W*>(QString::fromUtf8(name));
    if (!control) {
        std::cerr << "No control " << name << " in " << window.objectName().toStdString() << "\n";
        std::abort();
    }
    return *control;
}

// Lets layouts settle and windows paint before they are grabbed.
void Settle() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 150) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool Save(QWidget& widget, const QDir& folder, const QString& name) {
    Settle();
    const QString path = folder.filePath(name + ".png");
    if (!widget.grab().save(path)) {
        std::cerr << "Cannot write " << path.toStdString() << "\n";
        return false;
    }
    std::cout << path.toStdString() << "\n";
    return true;
}

// A child window with its frame, as it stands inside the main window.
bool SaveChild(QWidget& window, const QDir& folder, const QString& name) {
    QWidget* frame = window.parentWidget() ? window.parentWidget() : &window;
    return Save(*frame, folder, name);
}

// Renders the scene small with POV-Ray and saves the image window it ends in. Without POV-Ray
// (or when the render fails) there is no such window and nothing is saved.
bool SaveRenderedImage(frmMain& main, const QDir& folder) {
    main.App().scene.ImageWidth = 320;
    main.App().scene.ImageHeight = 240;
    main.App().document.AnnouncePartChanged(ScenePart::Camera);
    main.Render()->RenderButtonClick();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (auto* image = main.findChild<frmImage*>()) return SaveChild(*image, folder, "frmImage");
    }
    std::cerr << "No rendered image to show (is POV-Ray installed?)\n";
    return true;
}

// The Renders window with one render finished and one tracing, both by the stand-in for
// POV-Ray that the tests use (named by ARBOLITH_FAKE_POVRAY), beside the real render before.
bool SaveRendersWindow(frmMain& main, const QDir& folder) {
    const char* fake = std::getenv("ARBOLITH_FAKE_POVRAY");
    if (!fake || !*fake) {
        std::cerr << "No stand-in for POV-Ray named (ARBOLITH_FAKE_POVRAY): no renders.png\n";
        return true;
    }
    const std::string scenes = JoinPath(main.App().scene.ProgramFolder, "Scenes");
    RenderLauncher& launcher = *main.Launcher();
    const auto start = [&](const std::string& stem, const std::string& steering) {
        const std::string ini = JoinPath(scenes, stem + "-shot.ini");
        std::ofstream(ini) << "Output_File_Name=" << JoinPath(scenes, stem + ".tga") << "\r\n"
                           << steering;
        launcher.ExpectImage(JoinPath(scenes, stem + ".tga"), JoinPath(scenes, stem + ".log"),
                             [](const RenderEnded&) {});
        return launcher.Start(fake, {ini}, scenes).Done();
    };
    if (!start("Arbolith-R1", "; fake-delay=0.01\r\n") ||
        !start("Arbolith-R2",
               "; fake-delay=0.3\r\n; fake-hold=" + JoinPath(scenes, "never") + "\r\n")) {
        std::cerr << "Cannot start " << fake << "\n";
        return false;
    }
    const int tracing = launcher.Jobs().back()->id;
    QElapsedTimer timer;
    timer.start();
    // Until the first has finished and the second is half way through its trace.
    while (timer.elapsed() < 20000 && (launcher.RunningCount() != 1 ||
                                       launcher.Job(tracing)->reader.Progress().percent < 50)) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    const bool ok = SaveChild(*main.Renders(), folder, "renders");
    launcher.Cancel(tracing);
    return ok;
}

// The Objects List narrow as it opens, then wide with a set selected.
bool SaveObjectsWindow(frmMain& main, const QDir& folder) {
    frmObjects& objects = *main.Objects();
    main.ShowObjectsWindow();
    auto& sets = Control<QListWidget>(objects, "ObjectsList");
    sets.setCurrentRow(-1);
    bool ok = SaveChild(objects, folder, "frmObjects-narrow");
    if (sets.count() == 0) objects.AddObjectClick();
    sets.setCurrentRow(0);
    ok &= SaveChild(objects, folder, "frmObjects");
    return ok;
}

// The library editor, shown without its modal loop, with the first object of the first group
// that has one and then that object's first component.
bool SaveLibraryEditor(frmMain& main, const QDir& folder) {
    frmLibrary editor(main.App(), main);
    editor.show();
    bool ok = true;
    auto& tree = Control<QTreeWidget>(editor, "POVTree");
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = tree.topLevelItem(i);
        if (group->childCount() == 0) continue;
        QTreeWidgetItem* object = group->child(0);
        tree.expandItem(group);
        editor.SelectNode(object);
        ok &= Save(editor, folder, "frmLibrary");
        if (object->childCount() > 0) {
            tree.expandItem(object);
            editor.SelectNode(object->child(0));
            ok &= Save(editor, folder, "frmLibrary-component");
        }
        break;
    }
    // An imported model: the spider of the distribution's assimp test models, when installed.
    const std::string model = "/usr/share/assimp/models/OBJ/spider.obj";
    if (QFile::exists(QString::fromStdString(model))) {
        editor.SelectNode(editor.FindNode("animals"));
        if (editor.ImportModelFile(model, "Spider", 0.3f)) {
            ok &= Save(editor, folder, "frmLibrary-imported");
        }
    }
    editor.hide();
    return ok;
}

// The line preview of the scene as a wire grid, then shaded by distance with the placed copies
// marked into it; then the OpenGL preview with a marker line on every copy.
bool SavePreviews(frmMain& main, const QDir& folder) {
    main.ShowLinePreview();
    frmPreview& preview = *main.Preview();
    auto& viewType = Control<QComboBox>(preview, "lstViewType");
    viewType.setCurrentIndex(1);
    preview.Preview3D(true);
    bool ok = SaveChild(preview, folder, "frmPreview-grid2");
    Control<QComboBox>(preview, "lstRes").setCurrentIndex(3);
    viewType.setCurrentIndex(3);
    preview.Preview3D(true);
    main.Objects()->PlotOnTerrainClick();
    ok &= SaveChild(preview, folder, "frmPreview-colours");
    preview.SubWindow()->close();

    if (const std::string reason = frmPreviewDX::OpenGLUnavailableReason(); !reason.empty()) {
        std::cerr << "No OpenGL preview: " << reason << "\n";
        return ok;
    }
    main.ShowHardwarePreview();
    QWidget* frame = main.PreviewDX()->SubWindow();
    frame->resize(frame->width() + 160, frame->height() + 120);
    ok &= SaveChild(*main.PreviewDX(), folder, "frmPreviewDX");
    frame->close();
    return ok;
}

// The image map over the demo terrain: the painting of the bundled painted scene, and a spray
// stroke on top as the pen leaves it.
bool SaveImageMapWindow(frmMain& main, const QDir& folder) {
    main.ShowImageMapWindow();
    frmImageMap& window = *main.ImageMap();
    const SceneState& scene = main.App().scene;
    window.ImportPicture(JoinPath(scene.ProgramFolder, "Scenes/PaintedValley.bmp"));
    Control<ColourButton>(window, "PenColour").SetValue(Rgb(220, 120, 30));
    Control<QRadioButton>(window, "pentypeSpray").setChecked(true);
    Control<QRadioButton>(window, "lineMedium").setChecked(true);
    auto& canvas = Control<ImageMapCanvas>(window, "ImageMap");
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), canvas.mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(&canvas, &event);
    };
    send(QEvent::MouseButtonPress, {190, 60}, Qt::LeftButton);
    for (int step = 1; step <= 12; ++step)
        send(QEvent::MouseMove, {190 + 3 * step, 60 + 5 * step}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {226, 120}, Qt::NoButton);
    send(QEvent::MouseMove, {100, 120}, Qt::NoButton); // the read-out of a painted cell
    return SaveChild(window, folder, "frmImageMap");
}

// The terrain map after Plot on Terrain with a set placed on the image map's spray colour: the
// marks lie where the paint is, north at the top like the shading, camera and water.
bool SavePlottedTerrainMap(frmMain& main, const QDir& folder) {
    SceneState& scene = main.App().scene;
    if (scene.Objects.empty()) return true;
    SceneObject set = scene.Objects.front();
    set.Name = "Painted by the spray";
    set.Shape = ObjectShape::ImageMap;
    set.MarkerColour = Control<ColourButton>(*main.ImageMap(), "PenColour").Value();
    set.Density = 1;
    scene.Objects.push_back(set);
    main.App().document.AnnouncePartChanged(ScenePart::ObjectSets);
    main.ShowChild(main.Terrain());
    main.Terrain()->DrawTerrainForm();
    // The new set is the one shown: an image-map set draws no outline over the marks.
    main.ShowObjectsWindow();
    auto& sets = Control<QListWidget>(*main.Objects(), "ObjectsList");
    sets.setCurrentRow(sets.count() - 1);
    main.Objects()->PlotOnTerrainClick();
    main.Terrain()->Plotshapes();
    const bool ok = SaveChild(*main.Terrain(), folder, "frmTerrain-plotted");
    scene.Objects.pop_back();
    main.App().document.AnnouncePartChanged(ScenePart::ObjectSets);
    return ok;
}

// The Trajectories window on the scene's first trajectory (a curve over the terrain when the
// scene has none) with its second point current, and its height graph.
bool SaveTrajectoryWindows(frmMain& main, const QDir& folder) {
    SceneState& scene = main.App().scene;
    if (scene.Trajectories.empty()) {
        Trajectory curve;
        curve.Name = "Valley Flight";
        const double path[][3] = {{40, 40, 30},   {80, 70, 26},   {128, 90, 22},
                                  {170, 130, 28}, {190, 180, 34}, {170, 220, 40}};
        for (const auto& [x, y, height] : path) {
            TrajectoryPoint point;
            point.PosX = x, point.PosY = y;
            point.PosZ = CalcElevation(scene, static_cast<float>(x), static_cast<float>(y), false) +
                         static_cast<float>(height) / 4;
            point.Zoom = 1.414f;
            point.Speed = 1;
            curve.Points.push_back(point);
        }
        for (std::size_t k = 0; k < curve.Points.size(); ++k) {
            TrajectoryPoint& point = curve.Points[k];
            const TrajectoryPoint& next = curve.Points[std::min(k + 1, curve.Points.size() - 1)];
            point.TarX = k + 1 < curve.Points.size() ? next.PosX : 128;
            point.TarY = k + 1 < curve.Points.size() ? next.PosY : 128;
            point.TarZ = next.PosZ - 2;
            CalcHeading(point);
        }
        scene.Trajectories.push_back(curve);
    }
    main.ShowTrajectoriesWindow();
    frmAnimate& window = *main.Animate();
    Control<QListWidget>(window, "FrameList").setCurrentRow(1);
    bool ok = SaveChild(window, folder, "frmAnimate");
    Control<QPushButton>(window, "viewHeightGraph").click();
    if (frmHeights* heights = window.Heights()) ok &= SaveChild(*heights, folder, "frmHeights");
    return ok;
}

// The animation windows on the bundled fly-over: its camera flight path with its span shown, and
// its frames with every fifth one selected.
bool SaveAnimationWindows(frmMain& main, const QDir& folder) {
    if (!main.OpenScene(JoinPath(main.App().scene.ProgramFolder, "Scenes/FlyOver.sce")))
        return false;
    main.ShowFlightPathsWindow();
    frmFlightPaths& paths = *main.FlightPathsWindow();
    Control<QListWidget>(paths, "lstPaths").setCurrentRow(0);
    bool ok = SaveChild(paths, folder, "frmFlightPaths");
    main.ShowFramesWindow();
    frmFrames& frames = *main.Frames();
    Control<QComboBox>(frames, "lstCameraPath").setCurrentIndex(0);
    frames.CameraPathChosen();
    Control<QListWidget>(frames, "lstFrames").selectAll();
    frames.SelectFramesClick();
    frames.GetFPS();
    ok &= SaveChild(frames, folder, "frmFrames");
    return ok;
}

} // namespace

// The crop dialog over a made-up 1025 x 769 raster shaped like the demo terrain.
bool SaveElevationCrop(frmMain& main, const QDir& folder) {
    const SceneState& scene = main.App().scene;
    ElevationRaster preview;
    preview.Width = 257;
    preview.Height = 193;
    for (int y = 0; y < preview.Height; ++y)
        for (int x = 0; x < preview.Width; ++x) preview.Heights.push_back(scene.Terrain.at(x, y));
    frmElevationCrop dialog("/data/valley_dem.tif", preview, 1025, 769, &main);
    dialog.show();
    return Save(dialog, folder, "frmElevationCrop");
}

// File > Export glTF... as it opens, with a file name typed in.
bool SaveExportGltf(frmMain& main, const QDir& folder) {
    frmExportGltf dialog(main.App(), &main);
    Control<QLineEdit>(dialog, "txtFile").setText(QDir::home().filePath("valley.glb"));
    dialog.show();
    const bool ok = Save(dialog, folder, "frmExportGltf");
    dialog.close();
    return ok;
}

// The Edit menu open after two edits and an undo, so that both of its items name a step. A
// menu is a window of its own: the picture is taken from the screen.
bool SaveEditMenu(frmMain& main, const QDir& folder) {
    main.ShowWorldWindow();
    frmPOVWorld& world = *main.POVWorld();
    auto& sunHeading = Control<QLineEdit>(world, "SunHead");
    sunHeading.setText("135");
    emit sunHeading.editingFinished();
    auto& waves = Control<QSlider>(world, "waveHeight");
    waves.setValue(waves.value() + 2);
    main.Item("mnuEditUndo")->trigger();
    auto* menu = main.findChild<QMenu*>("mnuEdit");
    if (!menu) {
        std::cerr << "No Edit menu\n";
        return false;
    }
    const QRect title = main.menuBar()->actionGeometry(menu->menuAction());
    menu->popup(main.menuBar()->mapToGlobal(title.bottomLeft()));
    Settle();
    const QPoint corner = main.mapToGlobal(QPoint(0, 0));
    const QRect shown = menu->geometry();
    const int width = std::max(shown.right() - corner.x() + 240, 480);
    const int height = shown.bottom() - corner.y() + 60;
    const QPixmap picture = main.screen()->grabWindow(0, corner.x(), corner.y(), width, height);
    menu->hide();
    const QString path = folder.filePath("mnuEdit.png");
    if (!picture.save(path)) {
        std::cerr << "Cannot write " << path.toStdString() << "\n";
        return false;
    }
    std::cout << path.toStdString() << "\n";
    return true;
}

bool SaveScreenshots(frmMain& main, QtUi& ui, const std::string& folderPath) {
    QDir folder(QString::fromStdString(folderPath));
    if (!folder.mkpath(".")) {
        std::cerr << "Cannot create " << folderPath << "\n";
        return false;
    }
    bool ok = true;
    // Without a window manager the main window does not maximise; give it a desktop's size.
    main.showNormal();
    main.setGeometry(0, 0, 1400, 900);
    // The start-up windows as a new user first sees them, laid out for this size.
    main.ArrangeDefaultLayout();
    ok &= Save(main, folder, "first-start");
    main.ShowRenderWindow();
    main.ShowCameraWindow();
    main.Render()->SubWindow()->move(0, main.Parameters()->SubWindow()->height() + 8);
    main.Objects()->SubWindow()->move(main.Parameters()->SubWindow()->width() + 8, 0);
    ok &= Save(main, folder, "frmMain");
    ok &= SaveChild(*main.Parameters(), folder, "frmParameters");
    ok &= SaveChild(*main.Render(), folder, "frmRender");
    main.ShowChild(main.Terrain());
    ok &= SaveChild(*main.Terrain(), folder, "frmTerrain");
    main.ShowOptionsWindow();
    ok &= SaveChild(*main.Settings(), folder, "frmSettings");
    main.ShowLandscapeWindow();
    ok &= SaveChild(*main.Landscape(), folder, "frmLandscape");
    ok &= SaveObjectsWindow(main, folder);
    main.ShowMergeWindow();
    ok &= SaveChild(*main.Merge(), folder, "frmMerge");
    main.ShowBoulderWindow();
    ok &= SaveChild(*main.Rocks(), folder, "frmRocks");
    ok &= SavePreviews(main, folder);

    ok &= SaveLibraryEditor(main, folder);

    ui.ShowProgress(40, "Placing objects: Object_1", true);
    ok &= Save(ui.Progress(), folder, "frmProgress");
    ui.HideProgress();

    frmSplash splash(ui, &main);
    splash.show();
    ok &= Save(splash, folder, "frmSplash");
    splash.close();
    ok &= SaveElevationCrop(main, folder);
    ok &= SaveExportGltf(main, folder);

    ok &= SaveRenderedImage(main, folder);
    ok &= SaveRendersWindow(main, folder);
    // After the render, so that the painting does not change the rendered demo.
    ok &= SaveImageMapWindow(main, folder);
    ok &= SavePlottedTerrainMap(main, folder);

    // After the render, so that the layers shown here do not change the rendered demo.
    main.ShowWorldWindow();
    main.POVWorld()->AddFog();
    main.POVWorld()->AddCloud();
    ok &= SaveChild(*main.POVWorld(), folder, "frmPOVWorld");
    ok &= SaveEditMenu(main, folder);
    ok &= SaveTrajectoryWindows(main, folder);
    // Last: it opens another scene.
    ok &= SaveAnimationWindows(main, folder);
    return ok;
}

} // namespace arbolith
