// The Object Placement Image Map window: painting with the mouse, the read-out, import, export
// and clear, and the painting reaching every command that places.
#include "ui_fixture.h"

#include "core/working_folders.h"
#include "library/library_file.h"
#include "placement/image_map_shading.h"
#include "scenefile/scene_file.h"
#include "ui/ImageMapCanvas.h"
#include "ui/colour_button.h"
#include "ui/frmImageMap.h"
#include "ui/frmObjects.h"
#include "ui/frmRender.h"
#include "ui/frmRenders.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <set>

namespace arbolith::testing {
namespace {

using Cell = std::pair<int, int>; // column, row of the picture

// A green that the hill shading made by MakeHills never produces, so every cell of this colour in
// the picture is paint.
constexpr Colour kMarker = Rgb(0, 200, 0);

// Builds a mouse event at a point in canvas coordinates, with the global position mapped from it,
// and delivers it with sendEvent, so the canvas has handled it before this returns. button is the
// button that changed; held is the set of buttons down once the event has happened.
void Mouse(QWidget* canvas, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), canvas->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
}

// Presses at the first point, moves through the others with the button held, releases.
void Drag(QWidget* canvas, Qt::MouseButton button, const std::vector<QPoint>& path) {
    // The press names the button both as the one that changed and as the one held.
    Mouse(canvas, QEvent::MouseButtonPress, path.front(), button, button);
    // Moves report NoButton as the changed button and carry the pressed button only in held, as Qt
    // reports a drag. With a one-point path there are no moves, so the drag is a plain click.
    for (std::size_t i = 1; i < path.size(); ++i)
        Mouse(canvas, QEvent::MouseMove, path[i], Qt::NoButton, button);
    // After the release no button is held any more, hence NoButton in held.
    Mouse(canvas, QEvent::MouseButtonRelease, path.back(), button, Qt::NoButton);
}

// Points from a to b, every step pixels apart.
std::vector<QPoint> Path(QPoint a, QPoint b, int step) {
    // n is the whole length divided by step, at least 1. From (40,60) to (160,110) the length is
    // 130, so step 6 gives n = 21 and 22 points, while step 1000 gives n = 1, only the two ends:
    // one press, one move and one release.
    const QPoint d = b - a;
    const int n = std::max(1, static_cast<int>(std::hypot(d.x(), d.y())) / step);
    std::vector<QPoint> points;
    // The QPoint division rounds each coordinate, so the points sit on whole pixels and the first
    // and last are exactly a and b.
    for (int i = 0; i <= n; ++i) points.push_back(a + d * i / n);
    return points;
}

// Distance from a pixel to the segment a-b.
double DistanceToSegment(Cell c, QPoint a, QPoint b) {
    // p is the pixel relative to a, and d is the segment's direction.
    const double px = c.first - a.x(), py = c.second - a.y();
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    // t is the projection of p onto the segment, clamped to [0,1], so pixels beyond either end are
    // measured to the nearest end point rather than to the infinite line.
    const double t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    // Example: pixel (100,60) against (40,60)-(160,110) gives t = 7200/16900 ≈ 0.43 and a distance
    // of about 23.
    return std::hypot(px - t * dx, py - t * dy);
}

// Scans the stored picture, not the image on screen, and gathers every cell equal to colour. The
// std::set makes two results compare equal regardless of the order they were found in.
std::set<Cell> CellsOf(const ImageMapPicture& picture, Colour colour) {
    std::set<Cell> cells;
    for (int row = 0; row < ImageMapPicture::kHeight; ++row)
        for (int column = 0; column < ImageMapPicture::kWidth; ++column)
            if (picture.at(column, row) == colour) cells.insert({column, row});
    return cells;
}

// The picture cell a copy stands in: column x, row 256 - y (rows run down from the terrain's
// highest y).
Cell CellOf(const PlacedInstance& copy) {
    // floor puts a copy at X = 12.7 in column 12, and one at Y = 200.3 in row floor(55.7) = 55.
    return {static_cast<int>(std::floor(copy.Position.X)),
            static_cast<int>(std::floor(256 - copy.Position.Y))};
}

// Whether the cells hang together (8-neighbours), so a stroke has no gaps.
bool Connected(const std::set<Cell>& cells) {
    // An empty set counts as not connected, so a stroke that painted nothing fails.
    if (cells.empty()) return false;
    // Flood fill from one cell: reached holds the cells met so far, open those whose neighbours
    // are still to be looked at.
    std::set<Cell> reached{*cells.begin()};
    std::vector<Cell> open{*cells.begin()};
    while (!open.empty()) {
        const Cell c = open.back();
        open.pop_back();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const Cell n{c.first + dx, c.second + dy};
                // insert(...).second is true only the first time a cell is reached, so each cell
                // enters open once and the loop ends. The dx = dy = 0 case finds the cell itself,
                // which is already reached.
                if (cells.count(n) && reached.insert(n).second) open.push_back(n);
            }
    }
    // Every cell was reached from the first one only if the two sizes match.
    return reached.size() == cells.size();
}

// Fixture for the Image Map window tests. Its helpers open the window, paint through real mouse
// events, and read back the stored picture, the shown image and the placed copies.
class ImageMapWindowTest : public UiFixture {
  protected:
    // Runs before each test body, so every test starts with a library holding exactly one object.
    ImageMapWindowTest() {
        LibraryObject oak;
        oak.Group = "Trees";
        oak.Name = "Oak";
        scene.Library = {oak};
    }

    frmImageMap& Window() {
        // Triggers the menu item on every call, so Window() also shows a hidden window again and
        // brings it to the front. Tests rely on this after closing the window and between cases.
        Main().Item("mnuImageMap")->trigger();
        return *Main().ImageMap();
    }
    // Reads the window's picture afresh on every call. Values copied from it earlier are snapshots
    // to compare against.
    const ImageMapPicture& Picture() { return Main().ImageMap()->Picture(); }

    // Gentle hills above the water, so the shading is grey and never the marker colour.
    void MakeHills() {
        // Height 10 + 0.2x + 5·sin(y/20) runs from about 5 (x = 0, sine at -1) to about 66.2 (x =
        // 256, sine at +1), which matches the altitude range set below.
        for (int x = 0; x < 257; ++x)
            for (int y = 0; y < 257; ++y)
                scene.Terrain.at(x, y) = 10 + 0.2f * x + 5 * std::sin(y / 20.0f);
        scene.MinAltitude = 5;
        scene.MaxAltitude = 66.2f;
        // A water level of 0 lies below every height, so no cell is water.
        scene.Waterlevel = 0;
        Window().OverLayTerrain(true);
    }
    // The map with nothing painted on it.
    static ImageMapPicture PlainShading() { return ImageMapPicture{}; }
    // The colour on show at a pixel of the picture.
    static Colour ColourAt(const QImage& image, int column, int row) {
        // Alpha is dropped: only red, green and blue are compared.
        const QColor c = image.pixelColor(column, row);
        return Rgb(c.red(), c.green(), c.blue());
    }
    Colour Shown(int column, int row) {
        // The canvas image is what is on show. Unpainted cells of the stored picture appear there
        // as shading, so the two differ.
        return ColourAt(Find<ImageMapCanvas>(Main().ImageMap(), "ImageMap")->Image(), column, row);
    }
    std::set<Cell> ShownCellsOf(Colour colour) {
        // The shown picture is composed on each call: compose it once for the whole scan.
        const QImage shown = Find<ImageMapCanvas>(Main().ImageMap(), "ImageMap")->Image();
        std::set<Cell> cells;
        for (int row = 0; row < ImageMapPicture::kHeight; ++row)
            for (int column = 0; column < ImageMapPicture::kWidth; ++column)
                if (ColourAt(shown, column, row) == colour) cells.insert({column, row});
        return cells;
    }

    void AddMapSet(Colour marker, float density = 1) {
        // Starts from the scene's object template, so every field not set here keeps its default.
        SceneObject set = scene.ObjectTemplate;
        set.Name = "Painted oaks";
        set.Type = "TREES - Oak";
        set.Shape = ObjectShape::ImageMap;
        set.MarkerColour = marker;
        set.Density = density;
        // Variance is zeroed. ExpectOneCopyPerPaintedCell allows no border around a cell, unlike
        // the bundled-scene test at the end.
        set.XYvariance = 0;
        scene.Objects.push_back(set);
    }

    void ChoosePen(Colour colour) {
        // The colour has to be queued before the click: the button's colour request takes it from
        // the dialogs queue.
        dialogs.colours.push_back(colour);
        Find<ColourButton>(Window(), "PenColour")->click();
    }

    // "Plot on Terrain" in the Objects List.
    void PlotOnTerrain() {
        // The Objects window must be shown first, because Find fails the test when cmdPlot is not
        // there.
        Main().ShowObjectsWindow();
        Find<QPushButton>(Main().Objects(), "cmdPlot")->click();
    }

    // Every copy stands in a cell painted in its set's colour, as often as the set's density
    // asks (1 here).
    void ExpectOneCopyPerPaintedCell(Colour marker) {
        // Without any paint the checks below would pass on an empty placement, hence the ASSERT.
        const std::set<Cell> painted = CellsOf(Picture(), marker);
        ASSERT_FALSE(painted.empty());
        std::multiset<Cell> used;
        for (const PlacedInstance& copy : scene.PlacedInstances) {
            EXPECT_TRUE(painted.count(CellOf(copy)))
                << copy.Position.X << ", " << copy.Position.Y << " is not painted";
            used.insert(CellOf(copy));
        }
        // Comparing the multiset of used cells with the painted cells, each counted once, requires
        // exactly one copy per painted cell. Painted {(3,4),(5,6)} against copies in (3,4) and
        // (3,4) fails here.
        EXPECT_EQ(used, std::multiset<Cell>(painted.begin(), painted.end()));
    }
};

TEST_F(ImageMapWindowTest, MenuItemOpensTheWindowAtItsPlaceAndClosingOnlyHidesIt) {
    // The saved left and top, 20 and 30, must become the sub-window's position when the window
    // first opens.
    settings.Set("Settings", "ImageMapLeft", "20");
    settings.Set("Settings", "ImageMapTop", "30");
    QAction* item = Main().Item("mnuImageMap");
    ASSERT_TRUE(item->isEnabled());
    frmImageMap& window = Window();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Object Placement Image Map");
    EXPECT_EQ(window.SubWindow()->pos(), QPoint(20, 30));
    EXPECT_TRUE(Find<QRadioButton>(window, "lineThin")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(window, "pentypeLine")->isChecked());
    EXPECT_EQ(Find<ColourButton>(window, "PenColour")->Value(), Rgb(255, 0, 0));
    EXPECT_EQ(Find<QLabel>(window, "colRed")->text(), "Red:");
    EXPECT_EQ(Find<QLabel>(window, "colGreen")->text(), "Green:");
    EXPECT_EQ(Find<QLabel>(window, "colBlue")->text(), "Blue:");
    EXPECT_EQ(Find<QPushButton>(window, "LoadButton")->text(), "Import");
    EXPECT_EQ(Find<QPushButton>(window, "SaveImage")->text(), "Export");
    EXPECT_EQ(Find<QPushButton>(window, "ClearButton")->text(), "Clear");

    MakeHills();
    ChoosePen(kMarker);
    Drag(Find<ImageMapCanvas>(window, "ImageMap"), Qt::LeftButton, {{10, 10}, {50, 10}});
    const ImageMapPicture painted = Picture();
    // Moving and then closing must store the new position, 44 and 55, in settings.
    window.SubWindow()->move(44, 55);
    window.SubWindow()->close();
    EXPECT_FALSE(window.SubWindow()->isVisible());
    EXPECT_EQ(settings.Get("Settings", "ImageMapLeft", ""), "44");
    EXPECT_EQ(settings.Get("Settings", "ImageMapTop", ""), "55");
    // Hidden, the painting still counts for placement and comes back with the window.
    EXPECT_TRUE(IsSet(scene.SurfaceMapLoaded));
    // Placement reads the window's own picture, even while the window is hidden.
    EXPECT_EQ(Main().PlacementImageMap(), &window.Picture());
    // Window() shows the window again, and the painting taken before closing must still be there.
    EXPECT_TRUE(Window().Picture().Pixels == painted.Pixels);
    EXPECT_EQ(window.SubWindow()->pos(), QPoint(44, 55));
}

TEST_F(ImageMapWindowTest, StrokesOfEveryPenPaintTheirCellsAndPlacementUsesExactlyThose) {
    MakeHills();
    // One image-map set with density 1, so each painted cell should get exactly one copy.
    AddMapSet(kMarker);
    frmImageMap& window = Window();
    ChoosePen(kMarker);
    const QPoint from(40, 60), to(160, 110);
    struct Case {
        bool spray;
        QRadioButton* width;
        int pixels;
    };
    // Line pens come first and in widening order, which the "a wider pen paints more" check relies
    // on. Spray cases never update lastLineCells.
    const Case cases[] = {{false, Find<QRadioButton>(window, "lineThin"), 1},
                          {false, Find<QRadioButton>(window, "lineMedium"), 4},
                          {false, Find<QRadioButton>(window, "lineThick"), 8},
                          {true, Find<QRadioButton>(window, "lineThin"), 1},
                          {true, Find<QRadioButton>(window, "lineMedium"), 4},
                          {true, Find<QRadioButton>(window, "lineThick"), 8}};
    std::size_t lastLineCells = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.spray ? "Spray " : "Line ") + std::to_string(c.pixels));
        // Clear asks for confirmation, so a Yes is queued before each click to start every case
        // from an empty map.
        ui.answers.push_back(Answer::Yes);
        Find<QPushButton>(window, "ClearButton")->click();
        (c.spray ? Find<QRadioButton>(window, "pentypeSpray")
                 : Find<QRadioButton>(window, "pentypeLine"))
            ->setChecked(true);
        c.width->setChecked(true);
        // Both flags are reset each case, so the checks below see what this stroke alone changed:
        // painting must mark the map loaded and placement out of date.
        scene.PlacementCurrent = true;
        scene.SurfaceMapLoaded = kFalse;

        // Spray takes 22 points six pixels apart, scattering dots along the way. The line pen gets
        // only the two ends, so the window itself must draw the line between them.
        Drag(Find<ImageMapCanvas>(window, "ImageMap"), Qt::LeftButton,
             c.spray ? Path(from, to, 6) : Path(from, to, 1000));

        EXPECT_TRUE(IsSet(scene.SurfaceMapLoaded));
        EXPECT_FALSE(scene.PlacementCurrent);
        const std::set<Cell> cells = CellsOf(Picture(), kMarker);
        EXPECT_TRUE(cells.count({from.x(), from.y()})) << "the press paints under the pointer";
        double farthest = 0;
        for (const Cell& cell : cells)
            farthest = std::max(farthest, DistanceToSegment(cell, from, to));
        if (c.spray) {
            // Dots scattered up to 16 pixels around the pointer, each the pen's width.
            EXPECT_LE(farthest, 16 * std::sqrt(2.0) + c.pixels);
            // The spray must land farther out than a line of the same width would reach, or the
            // scatter would not show.
            EXPECT_GT(farthest, c.pixels + 2.0);
        } else {
            EXPECT_TRUE(cells.count({to.x(), to.y()}));
            EXPECT_TRUE(Connected(cells));
            // A line reaches half its width from the segment, plus one pixel for rounding: 1.5 for
            // the thin pen, 5 for the thick.
            EXPECT_LE(farthest, c.pixels / 2.0 + 1);
            EXPECT_GT(cells.size(), lastLineCells) << "a wider pen paints more";
            lastLineCells = cells.size();
        }
        PlotOnTerrain();
        ExpectOneCopyPerPaintedCell(kMarker);
    }
}

TEST_F(ImageMapWindowTest, ObjectsListSaysCopiesArePerPaintedPixelAndShowsTheTotalFirst) {
    MakeHills();
    // Density 300 copies per painted pixel, large enough that the totals need thousands
    // separators.
    AddMapSet(kMarker, 300);
    frmImageMap& window = Window();
    ChoosePen(kMarker);
    Drag(Find<ImageMapCanvas>(window, "ImageMap"), Qt::LeftButton, Path({20, 40}, {90, 70}, 1000));
    // Blue paint must not count toward this set's total.
    ChoosePen(Rgb(0, 0, 255)); // another colour: not this set's cells
    Drag(Find<ImageMapCanvas>(window, "ImageMap"), Qt::LeftButton, {{20, 200}, {80, 200}});
    const auto painted = static_cast<long long>(CellsOf(Picture(), kMarker).size());
    ASSERT_GT(painted, 10);
    // English grouping, so 22500 reads "22,500".
    const auto withThousands = [](long long n) { return QLocale(QLocale::English).toString(n); };

    Main().ShowObjectsWindow();
    frmObjects& objects = *Main().Objects();
    Find<QListWidget>(objects, "ObjectsList")->setCurrentRow(0);
    EXPECT_EQ(Find<QLabel>(objects, "lblDensity")->text(), "Copies per painted pixel:");
    EXPECT_TRUE(Find<QLabel>(objects, "lblImageMapCopies")->isVisible());
    // With 75 painted pixels the caption would read "up to 22,500 copies (75 painted pixels ×
    // 300)".
    EXPECT_EQ(Find<QLabel>(objects, "lblImageMapCopies")->text(),
              QString("Plot on Terrain: up to %1 copies (%2 painted pixels × 300)")
                  .arg(withThousands(painted * 300), withThousands(painted)));
    PlotOnTerrain();
    // On these hills every painted pixel takes its full 300 copies, so the "up to" total is
    // reached exactly.
    EXPECT_EQ(static_cast<long long>(scene.PlacedInstances.size()), painted * 300);

    // More paint while the list is behind: the total follows when the list comes back.
    ChoosePen(kMarker);
    Drag(Find<ImageMapCanvas>(window, "ImageMap"), Qt::LeftButton, {{150, 150}, {150, 180}});
    const auto more = static_cast<long long>(CellsOf(Picture(), kMarker).size());
    ASSERT_GT(more, painted);
    // Showing the list again must recompute the total from the larger painting.
    Main().ShowObjectsWindow();
    EXPECT_TRUE(
        Find<QLabel>(objects, "lblImageMapCopies")->text().contains(withThousands(more * 300)))
        << Find<QLabel>(objects, "lblImageMapCopies")->text().toStdString();

    // Another number of copies counts at once; other shapes keep their caption, no total.
    Find<QLineEdit>(objects, "Density")->setText("2");
    // setText does not emit editingFinished, so the signal is emitted by hand to make the window
    // take the new density.
    emit Find<QLineEdit>(objects, "Density")->editingFinished();
    // Only the start is compared, because the rest of the caption repeats the pixel count. Density
    // 2 gives more × 2.
    EXPECT_TRUE(
        Find<QLabel>(objects, "lblImageMapCopies")
            ->text()
            .startsWith(QString("Plot on Terrain: up to %1 copies").arg(withThousands(more * 2))))
        << Find<QLabel>(objects, "lblImageMapCopies")->text().toStdString();
    Find<QComboBox>(objects, "shpType")
        ->setCurrentIndex(Find<QComboBox>(objects, "shpType")->findText("Box 2"));
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it is
    // emitted here.
    emit Find<QComboBox>(objects, "shpType")
        ->activated(Find<QComboBox>(objects, "shpType")->currentIndex());
    EXPECT_EQ(Find<QLabel>(objects, "lblDensity")->text(), "Number of Copies:");
    EXPECT_FALSE(Find<QLabel>(objects, "lblImageMapCopies")->isVisible());
}

TEST_F(ImageMapWindowTest, RightDragRestoresTheShadingUnderThePointerOnly) {
    MakeHills();
    frmImageMap& window = Window();
    ChoosePen(kMarker);
    Find<QRadioButton>(window, "lineThick")->setChecked(true);
    // A thick stroke along row 100 from column 20 to 200, leaving paint on both sides of the row
    // to be erased.
    Drag(Find<ImageMapCanvas>(window, "ImageMap"), Qt::LeftButton, {{20, 100}, {200, 100}});
    scene.PlacementCurrent = true;

    // The right drag runs one pixel at a time from 60 to 120 along row 100 only.
    Drag(Find<ImageMapCanvas>(window, "ImageMap"), Qt::RightButton, Path({60, 100}, {120, 100}, 1));
    const ImageMapPicture shading = ShadeTerrain(scene);
    // Columns 61 to 120 are cleared back to unpainted, and the screen shows the terrain shading
    // there instead of paint.
    for (int column = 61; column <= 120; ++column) {
        EXPECT_EQ(Picture().at(column, 100), kUnpainted) << column;
        EXPECT_EQ(Shown(column, 100), shading.at(column, 100)) << column;
    }
    // Column 60, under the press, keeps its paint, because only the moves erase.
    EXPECT_EQ(Picture().at(60, 100), kMarker) << "the press itself paints nothing";
    // Row 101 lies inside the thick stroke but was not under the pointer, so it stays painted.
    // Column 150 lies beyond the end of the drag.
    EXPECT_EQ(Picture().at(90, 101), kMarker);
    EXPECT_EQ(Picture().at(150, 100), kMarker);
    EXPECT_FALSE(scene.PlacementCurrent);
}

TEST_F(ImageMapWindowTest, ReadOutShowsTheColourUnderThePointerWithNoButtonHeld) {
    MakeHills();
    frmImageMap& window = Window();
    ChoosePen(Rgb(12, 34, 56));
    // A one-point drag is a click that paints (30,40) in the chosen colour.
    Drag(Find<ImageMapCanvas>(window, "ImageMap"), Qt::LeftButton, {{30, 40}});
    // Moving with no button held fills the read-out with " Red: 12" and so on.
    Mouse(Find<ImageMapCanvas>(window, "ImageMap"), QEvent::MouseMove, {30, 40}, Qt::NoButton,
          Qt::NoButton);
    EXPECT_EQ(Find<QLabel>(window, "colRed")->text(), " Red: 12");
    EXPECT_EQ(Find<QLabel>(window, "colGreen")->text(), " Green: 34");
    EXPECT_EQ(Find<QLabel>(window, "colBlue")->text(), " Blue: 56");

    // The colour at (200,7) is the hill shading, since nothing was painted there.
    const Colour shade = ShadeTerrain(scene).at(200, 7);
    Mouse(Find<ImageMapCanvas>(window, "ImageMap"), QEvent::MouseMove, {200, 7}, Qt::NoButton,
          Qt::NoButton);
    EXPECT_EQ(Find<QLabel>(window, "colGreen")->text(),
              " Green: " + QString::number(GreenOf(shade)));
    // Dragging does not read out.
    Mouse(Find<ImageMapCanvas>(window, "ImageMap"), QEvent::MouseMove, {30, 40}, Qt::NoButton,
          Qt::LeftButton);
    EXPECT_EQ(Find<QLabel>(window, "colGreen")->text(),
              " Green: " + QString::number(GreenOf(shade)));
}

TEST_F(ImageMapWindowTest, ExportThenImportGivesTheSamePictureAndTheSamePlacement) {
    MakeHills();
    AddMapSet(kMarker);
    frmImageMap& window = Window();
    ChoosePen(kMarker);
    // A spray of medium dots along 51 points, five pixels apart, from (30,30) to (220,200).
    Find<QRadioButton>(window, "pentypeSpray")->setChecked(true);
    Find<QRadioButton>(window, "lineMedium")->setChecked(true);
    Drag(Find<ImageMapCanvas>(window, "ImageMap"), Qt::LeftButton, Path({30, 30}, {220, 200}, 5));
    // A grey line along row 240, which the import must turn back into unpainted cells.
    ChoosePen(Rgb(90, 90, 90)); // grey paint: read as the terrain on import
    Find<QRadioButton>(window, "pentypeLine")->setChecked(true);
    Drag(Find<ImageMapCanvas>(window, "ImageMap"), Qt::LeftButton, {{10, 240}, {60, 240}});
    PlotOnTerrain();
    // The placement is kept, to compare with the placement after the round trip.
    const std::vector<PlacedInstance> placed = scene.PlacedInstances;
    ASSERT_FALSE(placed.empty());

    // An upper-case name, as bitmaps from elsewhere often have.
    const std::string path = home.File("PAINTED.BMP");
    dialogs.answers.push_back(path);
    Find<QPushButton>(window, "SaveImage")->click();
    EXPECT_EQ(dialogs.calls.back().kind, "save");
    EXPECT_EQ(dialogs.calls.back().filter, "Bitmap Files(*.bmp)|*.bmp");
    const std::string bytes = ReadFileBytes(path);
    ASSERT_GT(bytes.size(), 30u);
    // In a BMP the bit-count field sits at byte 28: the 14-byte file header, then 14 bytes into
    // the info header.
    EXPECT_EQ(bytes[28], 24) << "24 bits per pixel keep the colours exact";
    EXPECT_EQ(scene.SurfaceMap, "") << "exporting does not name the scene's map";

    // What comes back: the colours exactly, grey paint unpainted again.
    ImageMapPicture expected = Picture();
    for (Colour& c : expected.Pixels)
        if (c == Rgb(90, 90, 90)) c = kUnpainted;
    // This makes sure some grey was painted, so the grey-to-unpainted check is not vacuous.
    ASSERT_NE(CellsOf(expected, Rgb(90, 90, 90)).size(),
              CellsOf(Picture(), Rgb(90, 90, 90)).size());
    // Clearing and then plotting leaves no copies, so the placement at the end can only come from
    // the imported file.
    ui.answers.push_back(Answer::Yes);
    Find<QPushButton>(window, "ClearButton")->click();
    PlotOnTerrain();
    EXPECT_TRUE(scene.PlacedInstances.empty());

    // Cancelled, or a file that is no picture: nothing changes and nothing is said.
    ui.calls.clear();
    const ImageMapPicture cleared = Picture();
    Find<QPushButton>(window, "LoadButton")->click();
    WriteFileBytes(home.File("broken.bmp"), "not a bitmap");
    dialogs.answers.push_back(home.File("broken.bmp"));
    Find<QPushButton>(window, "LoadButton")->click();
    EXPECT_TRUE(Picture().Pixels == cleared.Pixels);
    EXPECT_EQ(scene.SurfaceMap, "");
    EXPECT_TRUE(ui.Messages().empty());

    dialogs.answers.push_back(path);
    Find<QPushButton>(window, "LoadButton")->click();
    EXPECT_EQ(dialogs.calls.back().kind, "open");
    // The pattern matches the extension in any case, which lets PAINTED.BMP through.
    EXPECT_EQ(dialogs.calls.back().filter, "Windows Bitmap Files (bmp)|*.[bB][mM][pP]");
    EXPECT_TRUE(Picture().Pixels == expected.Pixels);
    // Importing names the file as the scene's map.
    EXPECT_EQ(scene.SurfaceMap, path);
    EXPECT_TRUE(IsSet(scene.SurfaceMapLoaded));
    PlotOnTerrain();
    // Grey paint and unpainted cells place nothing, so the placement is the same as before the
    // export.
    EXPECT_EQ(scene.PlacedInstances, placed);
}

// A picture of another size is scaled to the map unless the user chooses to crop it, the
// window says which, and a scaled map is what a saved scene reopens with.
TEST_F(ImageMapWindowTest, ImportOfAnotherSizeScalesOrCropsAndSaysWhich) {
    AddMapSet(kMarker);
    frmImageMap& window = Window();
    // 100 x 37, black (the terrain) with a painted right-hand column.
    QImage small(100, 37, QImage::Format_RGB32);
    small.fill(Qt::black);
    // The column is painted in (0,200,0), the same colour as kMarker.
    for (int y = 0; y < 37; ++y) small.setPixelColor(99, y, QColor(0, 200, 0));
    const std::string path = home.File("small.bmp");
    ASSERT_TRUE(small.save(QString::fromStdString(path), "BMP"));
    // The frame size is recorded to check that the fit note does not resize the window.
    const QSize frame = window.SubWindow()->size();

    dialogs.answers.push_back(path);
    // Yes to the size question means scale.
    ui.answers.push_back(Answer::Yes);
    Find<QPushButton>(window, "LoadButton")->click();
    ASSERT_EQ(ui.calls.back().kind, "ask");
    EXPECT_NE(ui.calls.back().text.find("100 x 37"), std::string::npos) << ui.calls.back().text;
    EXPECT_EQ(Find<QLabel>(window, "lblImportFit")->text(), "Scaled from 100 x 37 to 256 x 256");
    // The painted column now runs down the whole right edge, about 256 / 100 pixels wide.
    const std::set<Cell> scaled = CellsOf(Picture(), kMarker);
    // 256 / 100 ≈ 2.56, so source column 99 covers columns 253 to 255. Its 37 rows stretch over
    // all 256 rows, which gives 3 × 256 cells.
    EXPECT_TRUE(scaled.count({255, 0}) && scaled.count({255, 255}) && scaled.count({253, 128}));
    EXPECT_FALSE(scaled.count({250, 128}));
    EXPECT_EQ(scaled.size(), 3u * 256);
    EXPECT_EQ(window.SubWindow()->size(), frame) << "the note fits the window as it is";

    const std::string valley = home.File("Valley.sce");
    dialogs.answers.push_back(valley);
    // Save As writes the scaled map next to the scene. Reopening must give the same cells, and
    // opening resets the fit note to empty.
    Main().Item("mnuFileSaveAs")->trigger();
    ASSERT_TRUE(Main().OpenScene(valley));
    EXPECT_EQ(CellsOf(Picture(), kMarker), scaled);
    EXPECT_EQ(Find<QLabel>(window, "lblImportFit")->text(), "");

    dialogs.answers.push_back(path);
    // No crops: the picture is placed unscaled at the top-left, so only column 99, rows 0 to 36,
    // are painted.
    ui.answers.push_back(Answer::No);
    Find<QPushButton>(window, "LoadButton")->click();
    EXPECT_EQ(Find<QLabel>(window, "lblImportFit")->text(), "Cropped from 100 x 37 to 256 x 256");
    std::set<Cell> column;
    for (int row = 0; row < 37; ++row) column.insert({99, row});
    EXPECT_EQ(CellsOf(Picture(), kMarker), column);

    // Cancelled: the map stays as it was.
    dialogs.answers.push_back(path);
    // Cancel at the size question leaves the cropped map as it is.
    ui.answers.push_back(Answer::Cancel);
    Find<QPushButton>(window, "LoadButton")->click();
    EXPECT_EQ(CellsOf(Picture(), kMarker), column);
}

// A modal dialog (the file dialog) takes the activation from the main window and gives it back
// when it closes; the window it was opened from must then be the one in front, also when a
// render started meanwhile (a queue goes on rendering) and opened the Renders window.
TEST_F(ImageMapWindowTest, ClosingTheImportDialogLeavesTheImageMapInFront) {
    frmImageMap& window = Window();
    QMdiSubWindow* frame = window.SubWindow();
    QMdiSubWindow* renders = nullptr;
    const auto front = [&] {
        // The last sub-window in stacking order is the one in front.
        return Main().MDIArea()->subWindowList(QMdiArea::StackingOrder).last();
    };
    const auto settle = [] {
        // Events are processed with short waits between rounds, so timers and activation changes
        // have taken effect before the checks.
        for (int i = 0; i < 10; ++i) {
            QApplication::processEvents();
            QTest::qWait(10);
        }
    };
    const struct {
        const char* name;
        bool rendersOpenBefore;
        bool renderStartsDuringDialog;
    } cases[] = {{"Renders opened before", true, false},
                 {"a render starts in the dialog", true, true},
                 {"Renders first opened in the dialog", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with Renders closed. The if covers the case where no Renders frame has
        // been recorded yet.
        if (renders) renders->close();
        if (c.rendersOpenBefore) Main().OpenRendersWindowForRender();
        renders = Main().Renders()->SubWindow();
        // Window() puts the Image Map in front before the dialog opens.
        Window();
        settle();
        ASSERT_EQ(front(), frame);
        // The fake file dialog runs this while it is open. The modal QDialog takes the activation
        // away, and its own event loop lets the timers fire.
        dialogs.whileOpen = [&] {
            QDialog dialog(&Main());
            dialog.setModal(true);
            if (c.renderStartsDuringDialog)
                QTimer::singleShot(50, &Main(), [&] { Main().OpenRendersWindowForRender(); });
            QTimer::singleShot(150, &dialog, &QDialog::reject);
            dialog.exec();
        };
        // No file answer is queued, so the import is cancelled and only the dialog came and went.
        Find<QPushButton>(window, "LoadButton")
            ->click(); // cancelled: only the dialog came and went
        settle();
        EXPECT_EQ(front(), frame) << front()->windowTitle().toStdString();
        EXPECT_EQ(Main().MDIArea()->activeSubWindow(), frame);
        ASSERT_NE(Main().Renders()->SubWindow(), nullptr);
        // Renders may open behind the Image Map, but it must still be open.
        EXPECT_TRUE(Main().Renders()->SubWindow()->isVisible()) << "it still opens";
        renders = Main().Renders()->SubWindow();
    }
    // Asked for, it comes to the front.
    Main().Item("mnuRenders")->trigger();
    EXPECT_EQ(front(), renders);
    EXPECT_EQ(Main().MDIArea()->activeSubWindow(), renders);
}

TEST_F(ImageMapWindowTest, ClearAsksFirstThenRepaintsThePlainShading) {
    MakeHills();
    frmImageMap& window = Window();
    ChoosePen(kMarker);
    Drag(Find<ImageMapCanvas>(window, "ImageMap"), Qt::LeftButton, {{5, 5}, {250, 250}});
    const ImageMapPicture painted = Picture();
    scene.PlacementCurrent = true;
    // Calls are cleared so that the check below counts only Clear's question.
    ui.calls.clear();

    // No must leave the paint, and PlacementCurrent, untouched.
    ui.answers.push_back(Answer::No);
    Find<QPushButton>(window, "ClearButton")->click();
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].kind, "ask");
    EXPECT_EQ(ui.calls[0].text,
              "Are you sure you want to clear the whole terrain (all Object positions will be "
              "lost)?");
    EXPECT_EQ(ui.calls[0].icon, MessageIcon::Question);
    EXPECT_TRUE(Picture().Pixels == painted.Pixels);
    EXPECT_TRUE(scene.PlacementCurrent);

    ui.answers.push_back(Answer::Yes);
    Find<QPushButton>(window, "ClearButton")->click();
    // Yes resets the picture to the default and marks placement out of date.
    EXPECT_TRUE(Picture().Pixels == PlainShading().Pixels);
    EXPECT_FALSE(scene.PlacementCurrent);
}

TEST_F(ImageMapWindowTest, LoadingASceneLoadsItsMapOrStartsAnEmptyOne) {
    MakeHills();
    frmImageMap& window = Window();
    ChoosePen(kMarker);
    // A vertical stroke down column 100, exported so that one scene file can name it.
    Drag(Find<ImageMapCanvas>(window, "ImageMap"), Qt::LeftButton, {{100, 20}, {100, 200}});
    const ImageMapPicture painted = Picture();
    dialogs.answers.push_back(home.File("painted.bmp"));
    Find<QPushButton>(window, "SaveImage")->click();

    // Writes the current scene under name with the given map path, and returns the full path.
    const auto saveScene = [&](const std::string& name, const std::string& surfaceMap) {
        scene.SurfaceMap = surfaceMap;
        EXPECT_TRUE(SaveSceneFile(scene, home.File(name), ui, settings));
        return home.File(name);
    };
    const std::string withMap = saveScene("with.sce", home.File("painted.bmp"));
    const std::string withoutMap = saveScene("without.sce", "");
    // This scene names a map file that does not exist.
    const std::string missingMap = saveScene("missing.sce", home.File("gone.bmp"));

    ASSERT_TRUE(Main().OpenScene(withoutMap));
    EXPECT_FALSE(IsSet(scene.SurfaceMapLoaded));
    // A scene with no map must drop the previous scene's painting.
    EXPECT_TRUE(Picture().Pixels == PlainShading().Pixels)
        << "the painting belonged to another scene";

    scene.PlacementCurrent = true;
    ASSERT_TRUE(Main().OpenScene(withMap));
    EXPECT_TRUE(IsSet(scene.SurfaceMapLoaded));
    // Loading a map must mark the old placement out of date.
    EXPECT_FALSE(scene.PlacementCurrent);
    EXPECT_TRUE(Picture().Pixels == painted.Pixels);

    ui.calls.clear();
    EXPECT_TRUE(Main().OpenScene(missingMap)) << "the rest of the scene still loads";
    ASSERT_EQ(ui.Messages().size(), 1u);
    // The message fields are separated by carriage returns and name the module and the missing
    // file.
    EXPECT_NE(ui.Messages()[0].find("\rModule: LoadSurfaceMap\rFile: " + home.File("gone.bmp")),
              std::string::npos);
    EXPECT_FALSE(IsSet(scene.SurfaceMapLoaded));
    EXPECT_TRUE(Picture().Pixels == PlainShading().Pixels);
}

// Paint is part of the saved scene: Save writes "<scene>-map.bmp" beside it and names it, so
// reopening shows the paint and places the same copies; a cleared map stays cleared.
TEST_F(ImageMapWindowTest, PaintAndClearingSurviveSavingAndReopening) {
    AddMapSet(kMarker);
    frmImageMap& window = Window();
    ChoosePen(kMarker);
    Find<QRadioButton>(window, "lineMedium")->setChecked(true);
    // The medium line pen gets only the two ends of the drag.
    Drag(Find<ImageMapCanvas>(window, "ImageMap"), Qt::LeftButton,
         Path({20, 30}, {200, 180}, 1000));
    PlotOnTerrain();
    const ImageMapPicture painted = Picture();
    std::multiset<Cell> placed;
    for (const PlacedInstance& copy : scene.PlacedInstances) placed.insert(CellOf(copy));
    ASSERT_FALSE(placed.empty());

    const std::string valley = home.File("Valley.sce");
    dialogs.answers.push_back(valley);
    Main().Item("mnuFileSaveAs")->trigger();
    const std::string map = home.File("Valley-map.bmp");
    EXPECT_EQ(scene.SurfaceMap, map);
    // The scene file names the map on its own line, ending with a carriage return and line feed.
    EXPECT_NE(ReadFileBytes(valley).find("SurfaceMap=" + map + "\r\n"), std::string::npos);

    const std::string other = home.File("other.sce");
    // An empty map name makes other.sce a scene without paint. Opening it first means the map
    // reopened below really comes from the file.
    scene.SurfaceMap = "";
    ASSERT_TRUE(SaveSceneFile(scene, other, ui, settings));
    ASSERT_TRUE(Main().OpenScene(other));
    ASSERT_TRUE(CellsOf(Picture(), kMarker).empty());

    ASSERT_TRUE(Main().OpenScene(valley));
    EXPECT_TRUE(Picture().Pixels == painted.Pixels);
    // The shown image must carry the paint as well, not only the stored picture.
    EXPECT_EQ(ShownCellsOf(kMarker), CellsOf(painted, kMarker));
    // Marking placement out of date makes Plot place again from the reopened map.
    scene.PlacementCurrent = false;
    PlotOnTerrain();
    std::multiset<Cell> again;
    for (const PlacedInstance& copy : scene.PlacedInstances) again.insert(CellOf(copy));
    EXPECT_EQ(again, placed);

    // Unchanged paint is not written again; a cleared map is.
    ui.calls.clear();
    // An unchanged painting must not be written again, so the file's time stays the same.
    const auto written = std::filesystem::last_write_time(map);
    Main().Item("mnuFileSave")->trigger();
    EXPECT_EQ(std::filesystem::last_write_time(map), written);
    ui.answers.push_back(Answer::Yes);
    Find<QPushButton>(window, "ClearButton")->click();
    Main().Item("mnuFileSave")->trigger();
    // Opening another scene in between makes reopening Valley read the map file again, which now
    // holds the cleared map.
    ASSERT_TRUE(Main().OpenScene(other));
    ASSERT_TRUE(Main().OpenScene(valley));
    EXPECT_TRUE(Picture().Pixels == PlainShading().Pixels);
    for (const std::string& message : ui.Messages())
        EXPECT_EQ(message.find("Error Number"), std::string::npos) << message;
}

TEST_F(ImageMapWindowTest, ATerrainImportShadesAgainUnderThePaint) {
    MakeHills();
    // At water level 30 every cell with x below 75 lies under water, since there 10 + 0.2x + 5
    // stays under 30.
    scene.Waterlevel = 30; // a lake along the west side
    frmImageMap& window = Window();
    window.OverLayTerrain(false);
    // Before the terrain changes, some cells show (0,0,64), the colour this test takes as the
    // lake.
    ASSERT_FALSE(ShownCellsOf(Rgb(0, 0, 64)).empty());
    ChoosePen(kMarker);
    Drag(Find<ImageMapCanvas>(window, "ImageMap"), Qt::LeftButton, {{30, 30}, {30, 90}});
    scene.PlacementCurrent = true;
    // An empty terrain file makes LoadTerrain load the flat terrain.
    scene.TerrainFile = "";
    Main().LoadTerrain(); // no terrain file: the flat terrain
    EXPECT_FALSE(scene.PlacementCurrent);
    // The whole picture is shaded again (the old lake is gone); the paint is kept over it.
    const std::set<Cell> red = ShownCellsOf(Rgb(255, 0, 0));
    const std::set<Cell> paint = CellsOf(Picture(), kMarker);
    // The thin stroke from (30,30) to (30,90) covers 61 cells.
    EXPECT_EQ(paint.size(), 61u);
    EXPECT_EQ(ShownCellsOf(kMarker), paint);
    // Every cell on show is either paint or the flat terrain's red, so no lake is left.
    EXPECT_EQ(red.size() + paint.size(), 256u * 256u);
    // The stored picture holds only the paint; all else is unpainted.
    EXPECT_EQ(CellsOf(Picture(), kUnpainted).size() + paint.size(), 256u * 256u);
}

// The red of a flat terrain's shading is no paint: a red set gets copies only where red was
// painted, however the map is touched.
TEST_F(ImageMapWindowTest, OnAFlatTerrainARedSetTakesOnlyThePaintedCells) {
    AddMapSet(Rgb(255, 0, 0));
    frmImageMap& window = Window();
    // The flat terrain shades every one of the 256 × 256 cells red.
    EXPECT_EQ(ShownCellsOf(Rgb(255, 0, 0)).size(), 256u * 256u);
    Drag(Find<ImageMapCanvas>(window, "ImageMap"), Qt::RightButton,
         {{3, 3}}); // any button: the map counts
    PlotOnTerrain();
    // The map counts, so one entry of image-map points is made, but the shading's red adds no
    // points and no copies.
    ASSERT_EQ(scene.ImageMapPoints.size(), 1u);
    EXPECT_TRUE(scene.ImageMapPoints[0].Points.empty());
    EXPECT_TRUE(scene.PlacedInstances.empty());

    ChoosePen(Rgb(255, 0, 0));
    // Red paint from (40,10) to (40,19) covers 10 cells, hence 10 copies.
    Drag(Find<ImageMapCanvas>(window, "ImageMap"), Qt::LeftButton, {{40, 10}, {40, 19}});
    PlotOnTerrain();
    ExpectOneCopyPerPaintedCell(Rgb(255, 0, 0));
    EXPECT_EQ(scene.PlacedInstances.size(), 10u);
}

TEST_F(ImageMapWindowTest, RenderCommandsPlaceOnThePainting) {
    // The program folder is seeded and the working folders are made before the render window's
    // commands are used.
    ASSERT_TRUE(SeedProgramFolder(home.path().string(), ARBOLITH_DATA_DIR).Done());
    CreateWorkingFolders(home.path().string());
    MakeHills();
    AddMapSet(kMarker);
    frmImageMap& window = Window();
    ChoosePen(kMarker);
    Find<QRadioButton>(window, "lineMedium")->setChecked(true);
    Drag(Find<ImageMapCanvas>(window, "ImageMap"), Qt::LeftButton, {{60, 60}, {90, 75}});
    Main().ShowRenderWindow();
    frmRender& render = *Main().Render();
    Find<QCheckBox>(render, "AutoRender")->setChecked(false);
    for (QPushButton* command :
         {Find<QPushButton>(render, "RenderButton"), Find<QPushButton>(render, "QueueButton")}) {
        SCOPED_TRACE(command->text().toStdString());
        // Each command starts with no copies and placement out of date, so it must place itself.
        scene.PlacedInstances.clear();
        scene.PlacementCurrent = false;
        command->click();
        ExpectOneCopyPerPaintedCell(kMarker);
    }
}

TEST_F(ImageMapWindowTest, TheBundledPaintedSceneLoadsItsMapAndPlacesOnIt) {
    ASSERT_TRUE(SeedProgramFolder(home.path().string(), ARBOLITH_DATA_DIR).Done());
    CreateWorkingFolders(home.path().string());
    // The library is imported first, so the scene's sets can refer to its objects.
    ASSERT_TRUE(ImportPOVLibrary(scene.Library, (home.path() / "library.olf").string(), ui));
    ASSERT_TRUE(Main().OpenScene((home.path() / "Scenes" / "PaintedValley.sce").string()));
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_TRUE(IsSet(scene.SurfaceMapLoaded));
    std::vector<std::pair<std::int32_t, std::set<Cell>>> mapSets;
    for (std::int32_t i = 0; i < scene.ObjectCount(); ++i) {
        const SceneObject& set = scene.Objects[static_cast<std::size_t>(i)];
        if (set.Shape != ObjectShape::ImageMap) continue;
        // Sets are kept with their position counted from 1, the form ObjectIndex is compared in
        // below, and with the cells painted in their marker colour.
        mapSets.emplace_back(i + 1, CellsOf(Picture(), set.MarkerColour));
        EXPECT_GT(mapSets.back().second.size(), 20u) << set.Name << " has no paint";
    }
    ASSERT_GE(mapSets.size(), 2u);
    PlotOnTerrain();
    for (const auto& [index, cells] : mapSets) {
        int copies = 0;
        for (const PlacedInstance& copy : scene.PlacedInstances) {
            if (copy.ObjectIndex != index) continue;
            ++copies;
            // Jittered copies stay in their cell; allow its border.
            const Cell c = CellOf(copy);
            bool near = false;
            // A copy passes if its own cell or one of its 8 neighbours is painted.
            for (int dx = -1; dx <= 1 && !near; ++dx)
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    near = cells.count({c.first + dx, c.second + dy}) > 0;
            EXPECT_TRUE(near) << index << ": " << copy.Position.X << ", " << copy.Position.Y;
        }
        // Each painted set must actually receive more than 20 copies.
        EXPECT_GT(copies, 20) << index;
    }
}

} // namespace
} // namespace arbolith::testing
