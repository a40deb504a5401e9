// The two 3D previews as the user meets them: the command opens the one the Options choose, the
// line preview draws, clears, redraws after map clicks and marks placed copies, and the OpenGL
// preview shows the demo valley from the camera, follows the orbit drag and draws flying objects
// from the second animation frame on.
#include "ui_fixture.h"

#include "core/working_folders.h"
#include "library/library_file.h"
#include "placement/place_objects.h"
#include "preview/preview_view.h"
#include "ui/PreviewGLView.h"
#include "ui/TerrainPicture.h"
#include "ui/frmObjects.h"
#include "ui/frmPOVWorld.h"
#include "ui/frmParameters.h"
#include "ui/frmPreview.h"
#include "ui/frmPreviewDX.h"
#include "ui/frmTerrain.h"
#include "ui/preview_canvas.h"
#include "ui/preview_painting.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

#include <functional>

namespace arbolith::testing {
namespace {

// Fixture for both preview windows. The helpers pick the preview kind through the Options/DirectX
// setting before opening it, and count pixels in drawn images. Scene, settings, ui and home come
// from UiFixture.
class PreviewWindowTest : public UiFixture {
  protected:
    // Seeds the program folder from the data directory into the temporary home, creates the
    // working folders, opens the demo scene and imports the library into scene.Library. Each step
    // is asserted, so a failed setup is reported at the step that failed rather than later as a
    // blank preview.
    void LoadDemo() {
        ASSERT_TRUE(SeedProgramFolder(home.path().string(), ARBOLITH_DATA_DIR).Done());
        CreateWorkingFolders(home.path().string());
        ASSERT_TRUE(Main().OpenScene((home.path() / "Scenes" / "Demo.sce").string()));
        ASSERT_TRUE(ImportPOVLibrary(scene.Library, (home.path() / "library.olf").string(), ui));
    }
    // DirectX "0" selects the line preview. It has to be written before ShowPreviewWindow, which
    // reads it. The returned reference dereferences Main().Preview(), so the caller relies on the
    // window having opened.
    frmPreview& LinePreview() {
        settings.Set("Options", "DirectX", "0");
        Main().ShowPreviewWindow();
        return *Main().Preview();
    }
    // DirectX "1" selects the OpenGL preview. The sub-window gets a fixed 340 x 280 size, and
    // events are processed so the GL view has its final size before a test grabs its framebuffer.
    frmPreviewDX& HardwarePreview() {
        settings.Set("Options", "DirectX", "1");
        Main().ShowPreviewWindow();
        frmPreviewDX& window = *Main().PreviewDX();
        window.SubWindow()->resize(340, 280);
        Settle();
        return window;
    }
    // Five rounds let posted resizes and repaints run, along with the events those post in turn.
    static void Settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    // Sends the posted DeferredDelete events before settling, so windows already scheduled for
    // deletion are destroyed and accessors such as Main().Preview() read null afterwards.
    static void Gone() {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Settle();
    }
    // Gives every object set one marker colour, so placed copies can be recognised in a picture by
    // that colour alone.
    void MarkAllSets(Colour colour) {
        for (SceneObject& set : scene.Objects) set.MarkerColour = colour;
    }
    // Scans rows fromRow to the bottom and counts pixels the predicate accepts. Passing height/2
    // as fromRow restricts the count to the lower half, for example rows 140 to 279 of a 280-row
    // image.
    static int Count(const QImage& image, const std::function<bool(QColor)>& wanted,
                     int fromRow = 0) {
        int count = 0;
        for (int row = fromRow; row < image.height(); ++row)
            for (int column = 0; column < image.width(); ++column)
                count += wanted(image.pixelColor(column, row)) ? 1 : 0;
        return count;
    }
    // Compares QColor::rgb(), which is always opaque, so alpha differences between the image and
    // PreviewColour never break a match.
    static int CountColour(const QImage& image, Colour colour) {
        const QColor wanted = PreviewColour(colour);
        return Count(image, [&](QColor c) { return c.rgb() == wanted.rgb(); });
    }
};

// Pen and background colours of the "Grid 2" view type, which the line preview starts with.
constexpr Colour kGrid2Pen = Rgb(255, 255, 128);
constexpr Colour kGrid2Background = Rgb(0, 0, 96);
constexpr Colour kMagenta = Rgb(255, 0, 255);

// Loose thresholds, so shaded or blended marker pixels still count as magenta.
bool IsMagenta(QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() > 200; }

TEST_F(PreviewWindowTest, TheCommandOpensThePreviewTheOptionsChoose) {
    frmMain& main = Main();
    EXPECT_TRUE(main.Item("mnuOpenPreview")->isEnabled());
    // Every button but Undo and Redo, which wait for an edit.
    for (QAction* button : main.StandardToolbar()->actions()) {
        // Undo and Redo carry names starting with "mnuEdit" and are skipped, since nothing has
        // been edited yet.
        if (!button->objectName().startsWith("mnuEdit")) {
            EXPECT_TRUE(button->isEnabled());
        }
    }

    // The option is read at each open, so changing it between the two opens makes the second open
    // produce the other window.
    settings.Set("Options", "DirectX", "0");
    main.ToolbarButtonClick("3dpreview");
    ASSERT_NE(main.Preview(), nullptr);
    EXPECT_TRUE(main.Preview()->isVisible());
    EXPECT_EQ(main.Preview()->windowTitle().toStdString(), "3D Preview");
    // Only the chosen kind is created; the OpenGL window does not appear alongside the line
    // preview.
    EXPECT_EQ(main.PreviewDX(), nullptr);

    settings.Set("Options", "DirectX", "1");
    // The line preview is still open here, yet the menu item opens the OpenGL window because the
    // option now says so.
    main.Item("mnuOpenPreview")->trigger();
    ASSERT_NE(main.PreviewDX(), nullptr);
    EXPECT_TRUE(main.PreviewDX()->isVisible());
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(PreviewWindowTest, CtrlPOpensThePreviewWhereverTheFocusIs) {
    frmMain& main = Main();
    settings.Set("Options", "DirectX", "0");
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // One focus owner per area of the main window. Ctrl+P has to reach the command whichever child
    // holds the focus.
    const std::pair<const char*, QWidget*> owners[] = {
        {"main window", &main},
        {"camera field", Find<QLineEdit>(main.Parameters(), "CamX")},
        {"terrain map", main.Terrain()},
        {"objects list", main.Objects()},
    };
    for (const auto& [name, owner] : owners) {
        SCOPED_TRACE(name);
        // Closes and destroys the preview left by the previous round, so the assertion that
        // follows proves this round's keystroke opened a fresh one.
        if (main.Preview()) main.Preview()->SubWindow()->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(main.Preview(), nullptr);
        owner->setFocus();
        // If setFocus left no focus widget, the key goes to the owner itself so keyClick still has
        // a target.
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : owner;
        QTest::keyClick(focus, Qt::Key_P, Qt::ControlModifier);
        ASSERT_NE(main.Preview(), nullptr);
        EXPECT_TRUE(main.Preview()->isVisible());
    }
}

TEST_F(PreviewWindowTest, WithoutOpenGLTheLinePreviewOpensAfterOneMessage) {
    frmMain& main = Main();
    // This hook replaces the OpenGL check. Returning text means no context is available, and the
    // text is shown to the user ahead of the fallback note.
    main.openGLUnavailable = [] { return std::string("No OpenGL context could be made."); };
    settings.Set("Options", "DirectX", "1");
    main.ShowPreviewWindow();
    ASSERT_NE(main.Preview(), nullptr);
    EXPECT_EQ(main.PreviewDX(), nullptr);
    // Opens a second time after closing. The message list must still hold exactly one entry, so
    // the fallback is reported only once.
    main.Preview()->SubWindow()->close();
    Gone();
    main.ShowPreviewWindow();
    EXPECT_NE(main.Preview(), nullptr);
    EXPECT_EQ(ui.Messages(),
              std::vector<std::string>{
                  "No OpenGL context could be made.\rThe 3D Preview draws with lines instead."});
}

TEST_F(PreviewWindowTest, LinePreviewDrawsAtOnceClearsOnRightClickAndRedrawsOnLeftClick) {
    LoadDemo();
    frmPreview& preview = LinePreview();
    EXPECT_EQ(Find<QComboBox>(preview, "lstRes")->currentText().toStdString(), "High-Res");
    EXPECT_EQ(Find<QComboBox>(preview, "lstViewType")->currentText().toStdString(), "Grid 2");
    EXPECT_EQ(Find<QComboBox>(preview, "lstView")->currentText().toStdString(), "Standard");
    EXPECT_FALSE(Find<QCheckBox>(preview, "AutoDraw")->isChecked());
    // Binds a reference to the canvas picture. Later counts then see each redraw in place without
    // fetching the picture again.
    const QImage& picture = Find<PreviewCanvas>(preview, "picPreview")->Picture();
    // The pen count of the first drawing is reused below as the exact expected count after the
    // left-click redraw, because the same view must draw identically.
    const int pen = CountColour(picture, kGrid2Pen);
    EXPECT_GT(pen, 1000);
    EXPECT_GT(CountColour(picture, kGrid2Background), pen);

    // A right click clears the canvas to the background colour: the following checks need every
    // pixel to equal it.
    QTest::mouseClick(Find<PreviewCanvas>(preview, "picPreview"), Qt::RightButton);
    EXPECT_EQ(CountColour(picture, kGrid2Pen), 0);
    EXPECT_EQ(CountColour(picture, kGrid2Background), picture.width() * picture.height());
    // Without "Auto-redraw" only a forced drawing draws.
    preview.Preview3D(false);
    EXPECT_EQ(CountColour(picture, kGrid2Pen), 0);
    QTest::mouseClick(Find<PreviewCanvas>(preview, "picPreview"), Qt::LeftButton);
    EXPECT_EQ(CountColour(picture, kGrid2Pen), pen);

    // Grid 1 draws in the terrain colour over the sky.
    Find<QComboBox>(preview, "lstViewType")->setCurrentIndex(0);
    // Passing true forces a drawing even though AutoDraw is off, so the new view type shows at
    // once.
    preview.Preview3D(true);
    EXPECT_GT(CountColour(picture, scene.TerrainColour), 1000);
    EXPECT_EQ(CountColour(picture, kGrid2Pen), 0);
}

TEST_F(PreviewWindowTest, MapClicksRedrawTheLinePreviewOnlyWithAutoRedraw) {
    LoadDemo();
    frmPreview& preview = LinePreview();
    frmTerrain& map = *Main().Terrain();
    // With fxCamera chosen, a left click on the map moves the camera; the right click further down
    // moves the target.
    Find<QRadioButton>(map, "fxCamera")->setChecked(true);
    Find<QCheckBox>(preview, "AutoDraw")->setChecked(true);
    // copy() detaches the image. The canvas redraws its picture in place, so a plain reference
    // would only ever compare equal to itself.
    const QImage before = Find<PreviewCanvas>(preview, "picPreview")->Picture().copy();
    // A new camera place, south-west of the old one, still looking at the target.
    QTest::mouseClick(Find<TerrainPicture>(map, "picTerrain"), Qt::LeftButton, {},
                      QPoint(100, 256 - 20));
    // Map rows count down from 256. A click at column 100, row 256 − 20 puts the camera at x ≈
    // 100, y ≈ 20, and the later right click at row 256 − 150 gives Target.Y ≈ 150.
    ASSERT_NEAR(scene.Camera.X, 100, 1);
    const QImage& after = Find<PreviewCanvas>(preview, "picPreview")->Picture();
    EXPECT_NE(after, before);
    EXPECT_GT(CountColour(after, kGrid2Pen), 1000);

    Find<QCheckBox>(preview, "AutoDraw")->setChecked(false);
    // Clears first so that any redraw would show as pen pixels. With AutoDraw off, moving the
    // target must leave none.
    QTest::mouseClick(Find<PreviewCanvas>(preview, "picPreview"), Qt::RightButton);
    QTest::mouseClick(Find<TerrainPicture>(map, "picTerrain"), Qt::RightButton, {},
                      QPoint(140, 256 - 150));
    EXPECT_NEAR(scene.Target.Y, 150, 1);
    EXPECT_EQ(CountColour(Find<PreviewCanvas>(preview, "picPreview")->Picture(), kGrid2Pen), 0);
}

TEST_F(PreviewWindowTest, PlotOnTerrainMarksThePlacedCopiesInTheLinePreview) {
    LoadDemo();
    frmPreview& preview = LinePreview();
    MarkAllSets(kMagenta);
    const QImage& picture = Find<PreviewCanvas>(preview, "picPreview")->Picture();
    // Before placing, the demo scene's own colours must not pass IsMagenta; otherwise the later
    // count would prove nothing.
    EXPECT_EQ(Count(picture, IsMagenta), 0);
    Main().ShowObjectsWindow();
    // Placement runs from the Objects window. The test never asks the preview to redraw, so the
    // marks have to appear on their own.
    Main().Objects()->PlotOnTerrainClick();
    ASSERT_FALSE(scene.PlacedInstances.empty());
    EXPECT_GT(Count(picture, IsMagenta), 100);

    // One copy in front of the camera sits where the view projects it.
    const PreviewView view = SetUpView(scene, PreviewViewChoice::Standard);
    const PreviewScale scale = *ScaleFor(picture.width(), picture.height());
    int checked = 0;
    for (const PlacedInstance& copy : scene.PlacedInstances) {
        const auto p = Project(view, copy.Position.X, copy.Position.Y, copy.Position.Z);
        // Project yields nothing for points it cannot map onto the picture, and those copies are
        // skipped.
        if (!p) continue;
        const QPoint pixel = ToPixel(scale, *p).toPoint();
        // A 2-pixel margin keeps checked pixels away from the border, where a marker could be cut
        // off.
        if (!picture.rect().adjusted(2, 2, -2, -2).contains(pixel)) continue;
        EXPECT_TRUE(IsMagenta(picture.pixelColor(pixel))) << pixel.x() << "," << pixel.y();
        // Stops after 20 checked copies. The expectation after the loop requires that many copies
        // to land inside the picture.
        if (++checked == 20) break;
    }
    EXPECT_EQ(checked, 20);
}

TEST_F(PreviewWindowTest, ColoursAtVeryHighResolutionShowProgressAndShadeByDistance) {
    LoadDemo();
    frmPreview& preview = LinePreview();
    Find<QComboBox>(preview, "lstRes")->setCurrentIndex(3);
    Find<QComboBox>(preview, "lstViewType")->setCurrentIndex(3);
    // Clears the recorded Ui calls, so front() and back() belong to this drawing: the first shows
    // the progress text and the last hides the window.
    ui.calls.clear();
    preview.Preview3D(true);
    ASSERT_FALSE(ui.calls.empty());
    EXPECT_EQ(ui.calls.front().text, "Generating 3D Preview...");
    EXPECT_EQ(ui.calls.back().kind, "hide");
    const QImage& picture = Find<PreviewCanvas>(preview, "picPreview")->Picture();
    // Sky at the top, ground close by at the bottom much darker than the far ground.
    const QColor sky = PreviewColour(scene.SkyColour);
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, 1), sky);
    // Two rows above the bottom is the nearest ground. Its summed RGB must fall below a third of
    // the sky's sum, showing that nearby ground is shaded darker.
    const QColor near = picture.pixelColor(picture.width() / 2, picture.height() - 2);
    const int skyBrightness = sky.red() + sky.green() + sky.blue();
    EXPECT_LT(near.red() + near.green() + near.blue(), skyBrightness / 3);
}

TEST_F(PreviewWindowTest, LockedHeightKeepsTheImageShapeAndClosingStoresThePosition) {
    LoadDemo();
    frmPreview& preview = LinePreview();
    frmParameters& camera = *Main().Parameters();
    // With LockHeight set, the canvas keeps the 600:200 shape of the image. The expected height
    // (width + 1) / 3 is width / 3 rounded to nearest: a width of 302 gives 101, and a width of
    // 400 gives 133.
    Find<QCheckBox>(camera, "LockHeight")->setChecked(true);
    Find<QLineEdit>(camera, "ImageWidth")->setText("600");
    Find<QLineEdit>(camera, "ImageHeight")->setText("200");
    QMdiSubWindow* frame = preview.SubWindow();
    frame->move(30, 40);
    // Widening the frame by 40 forces a resize, so the locked height has to be recomputed for the
    // new width.
    frame->resize(frame->width() + 40, frame->height());
    Settle();
    EXPECT_EQ(Find<PreviewCanvas>(preview, "picPreview")->height(),
              (Find<PreviewCanvas>(preview, "picPreview")->width() + 1) / 3);

    // Closing stores the frame's position under Settings, and clears the open flag and AutoDraw
    // before the window is destroyed.
    frame->close();
    EXPECT_EQ(settings.Get("Settings", "PreviewLeft", ""), "30");
    EXPECT_EQ(settings.Get("Settings", "PreviewTop", ""), "40");
    EXPECT_FALSE(preview.PreviewOpen());
    EXPECT_FALSE(Find<QCheckBox>(preview, "AutoDraw")->isChecked());
    Gone();
    EXPECT_EQ(Main().Preview(), nullptr);
    // Placing and map clicks go on without the window.
    Main().ShowObjectsWindow();
    // There is no expectation here: the test passes as long as placing and a map click run with
    // the preview window gone.
    Main().Objects()->PlotOnTerrainClick();
    QTest::mouseClick(Find<TerrainPicture>(Main().Terrain(), "picTerrain"), Qt::LeftButton, {},
                      QPoint(120, 200));
}

TEST_F(PreviewWindowTest, OpenGLPreviewShowsTheDemoValleyWithItsMarkers) {
    LoadDemo();
    // Places the objects first, so the copies exist when the OpenGL view builds its geometry. The
    // calls are cleared so that only messages from opening the preview remain.
    const PlacementResult placed = PlaceObjects(scene, ui, nullptr);
    ASSERT_EQ(placed.Status, RunStatus::Done);
    ui.calls.clear();
    MarkAllSets(kMagenta);
    frmPreviewDX& preview = HardwarePreview();
    EXPECT_EQ(preview.windowTitle().toStdString(), "OpenGL Preview - Scene Camera");
    const QImage image = Find<PreviewGLView>(preview, "picDX")->grabFramebuffer();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(Find<PreviewGLView>(preview, "picDX")->GeometryBuilt());
    const QColor sky = PreviewColour(scene.SkyColour);
    // Every eighth column of the top row must be exactly the sky colour.
    for (int column = 0; column < image.width(); column += 8)
        ASSERT_EQ(image.pixelColor(column, 0).rgb(), sky.rgb()) << column;
    // Below the horizon: lit terrain (blue 0.3) covers most of the lower half.
    const auto terrain = [](QColor c) { return c.blue() >= 75 && c.blue() <= 78; };
    // height − height/2 also counts the middle row when the height is odd; a 280-row image gives
    // 140 rows.
    const int lowerHalf = image.width() * (image.height() - image.height() / 2);
    EXPECT_GT(Count(image, terrain, image.height() / 2), lowerHalf / 2);
    EXPECT_GT(Count(image, IsMagenta), 50);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(PreviewWindowTest, OrbitDragCirclesTheTerrainAndRightClickRebuilds) {
    // The world window would store its own water level into the scene.
    Main().POVWorld()->SubWindow()->close();
    // Flat ground at 5 above water at 2 gives a plain scene, whose framebuffer is compared before
    // and after the orbit.
    scene.Waterlevel = 2;
    // The terrain grid holds 257 × 257 points, indexed 0 to 256.
    for (int x = 0; x < 257; ++x)
        for (int y = 0; y < 257; ++y) scene.Terrain.at(x, y) = 5;
    frmPreviewDX& preview = HardwarePreview();
    PreviewGLView* view = Find<PreviewGLView>(preview, "picDX");
    // The scene-camera image. The end of the test compares against it to show the button restores
    // exactly this view.
    const QImage camera = view->grabFramebuffer();
    const QPoint start(view->width() / 4, view->height() / 4);
    QTest::mousePress(view, Qt::LeftButton, {}, start);
    // Half the width across (10 degrees) and a quarter of the height down (5 units).
    QTest::mouseMove(view, start + QPoint(view->width() / 2, view->height() / 4));
    const TrajectoryPoint& orbit = scene.CurrentView;
    // After a 10° orbit, 128.5 + 128.5·sin 10° ≈ 150.8 and 128.5 + 128.5·cos 10° ≈ 255.0.
    EXPECT_NEAR(orbit.PosX, 128.5 + 128.5 * std::sin(10 * M_PI / 180), 0.5);
    EXPECT_NEAR(orbit.PosY, 128.5 + 128.5 * std::cos(10 * M_PI / 180), 0.5);
    EXPECT_NEAR(orbit.PosZ, 7, 0.2);
    EXPECT_EQ(orbit.TarZ, 2);
    EXPECT_NE(view->grabFramebuffer(), camera);
    QTest::mouseRelease(view, Qt::LeftButton, {}, start);
    EXPECT_EQ(preview.windowTitle().toStdString(), "OpenGL Preview - Orbit Camera");
    const QImage orbited = view->grabFramebuffer();
    // Two grabs without any input must match, so a repaint does not fall back to the scene camera.
    EXPECT_EQ(orbited, view->grabFramebuffer()) << "a repaint keeps the orbit camera";
    // Switches the view to the camera of animation frame 3, as the title check that follows shows.
    preview.DrawDXPreview(true, 3, true);
    EXPECT_EQ(preview.windowTitle().toStdString(), "OpenGL Preview - Camera of Frame 3");
    // The button goes back to the scene camera without a resize.
    Find<QPushButton>(preview, "SceneCamera")->click();
    EXPECT_EQ(preview.windowTitle().toStdString(), "OpenGL Preview - Scene Camera");
    EXPECT_EQ(view->grabFramebuffer(), camera);

    // Scene changes show after a right click only: water rising over the ground.
    scene.Waterlevel = 10;
    // Draws without a rebuild. The stale image must show no water, which proves the geometry stays
    // cached until the right click.
    preview.DrawDXPreview(false, 0, false);
    const QImage stale = view->grabFramebuffer();
    QTest::mouseClick(view, Qt::RightButton);
    const QImage rebuilt = view->grabFramebuffer();
    const auto water = [](QColor c) { return c.blue() == 255 && c.red() == 51 && c.green() == 51; };
    EXPECT_EQ(Count(stale, water), 0);
    // After the right click, water has to cover more than half of all pixels.
    EXPECT_GT(Count(rebuilt, water), rebuilt.width() * rebuilt.height() / 2);
}

TEST_F(PreviewWindowTest, FlyingObjectsShowFromTheSecondAnimationFrame) {
    FlightPath path;
    path.Name = "Gull";
    TrajectoryPoint sample;
    sample.PosX = 128;
    sample.PosY = 104;
    sample.PosZ = 4;
    // Two identical frame points with zero offsets keep the gull at (128, 104, 4) in both frames.
    path.FramePoints = {sample, sample};
    path.FrameOffsets = {TrajectoryPoint{}, TrajectoryPoint{}};
    scene.FlightPaths = {path};
    SceneObject gulls;
    gulls.Shape = ObjectShape::FlightPath;
    gulls.FlightPath = "Gull";
    scene.Objects = {gulls};
    // Places the camera 4 units south of the gull and 2 units above it, aimed straight at it.
    scene.CurrentView.PosX = 128;
    scene.CurrentView.PosY = 100;
    scene.CurrentView.PosZ = 6;
    scene.CurrentView.TarX = 128;
    scene.CurrentView.TarY = 104;
    scene.CurrentView.TarZ = 4;
    scene.CurrentView.Zoom = 1;
    frmPreviewDX& preview = HardwarePreview();
    const auto red = [](QColor c) { return c.red() > 200 && c.green() < 40 && c.blue() < 40; };
    // Frame 1 must show no red pixels, while frame 2 shows more than 100.
    preview.DrawDXPreview(true, 1, false);
    EXPECT_EQ(Count(Find<PreviewGLView>(preview, "picDX")->grabFramebuffer(), red), 0);
    preview.DrawDXPreview(true, 2, false);
    EXPECT_GT(Count(Find<PreviewGLView>(preview, "picDX")->grabFramebuffer(), red), 100);
    // Seen from below, the arrow shows its dark red underside.
    scene.CurrentView.PosZ = 2;
    scene.CurrentView.TarZ = 4.5;
    // The grab draws with the new camera below the object. The dark underside fails the red > 200
    // test, so the count drops to zero.
    EXPECT_EQ(Count(Find<PreviewGLView>(preview, "picDX")->grabFramebuffer(), red), 0);
}

TEST_F(PreviewWindowTest, UnsupportedDisplayClosesTheWindowWithAMessageOnly) {
    Main();
    // QPointer becomes null once the window is deleted, which lets the test see that the window
    // closed itself.
    QPointer<frmPreviewDX> preview = new frmPreviewDX(app);
    // Reports an 8-bit display, below the 16-bit minimum, so the window refuses to run.
    preview->displayDepth = [] { return 8; };
    Main().ShowChild(preview);
    Settle();
    // Runs the deferred deletion; preview.isNull() depends on it.
    Gone();
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{
                                 "This application does not support screen display modes lower "
                                 "than 16-bit."});
    EXPECT_TRUE(preview.isNull());
    // Only the preview closes; the main window stays up.
    EXPECT_TRUE(Main().isVisible());
}

} // namespace
} // namespace arbolith::testing
