#include "ui_fixture.h"

#include "core/working_folders.h"
#include "image/targa_file.h"
#include "ui/ToolWindow.h"
#include "ui/frmImage.h"
#include "ui/frmObjects.h"
#include "ui/frmParameters.h"
#include "ui/frmTerrain.h"
#include "ui/image_view.h"

#include <QAction>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <vector>

namespace arbolith::testing {
namespace {

namespace fs = std::filesystem;

class WindowLayoutTest : public UiFixture {
  protected:
    // The main window as at start-up, with a work area of the given screen's size.
    frmMain& Start(int width, int height) {
        main_ = std::make_unique<frmMain>(app);
        main_->Load();
        main_->resize(width, height);
        main_->show();
        return *main_;
    }

    static QRect Frame(ToolWindow* window) { return window->SubWindow()->geometry(); }
    static std::string Text(const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
               std::to_string(r.width()) + "x" + std::to_string(r.height());
    }
    QRect Area() const { return QRect(QPoint(0, 0), main_->MDIArea()->contentsRect().size()); }

    // The terrain map at the top left, Camera and Objects List beside it, all inside the area
    // and none covering another.
    void ExpectMapCameraAndListSideBySide(frmMain& main, int width) {
        const QRect windows[] = {Frame(main.Terrain()), Frame(main.Parameters()),
                                 Frame(main.Objects())};
        EXPECT_EQ(windows[0].topLeft(), QPoint(0, 0)) << width;
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(Area().contains(windows[i])) << width << " window " << i;
            for (int j = i + 1; j < 3; ++j) {
                EXPECT_FALSE(windows[i].intersects(windows[j]))
                    << width << ": " << i << "/" << j << " " << Text(windows[i]) << " "
                    << Text(windows[j]) << " in " << Text(Area());
            }
        }
    }

    std::unique_ptr<frmMain> main_;
};

TEST_F(WindowLayoutTest, FirstStartShowsMapCameraAndObjectsListSideBySide) {
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
        settings = MemorySettingsStore{};
        ExpectMapCameraAndListSideBySide(Start(screen.width(), screen.height()), screen.width());
    }
}

// The main window maximised on a 1600 x 1000 and a 1280 x 800 screen, less the title bar.
const QSize kMaximised[] = {QSize(1600, 981), QSize(1280, 781)};

// A window manager maximises the main window only after it is shown: the windows laid out in the
// small first size follow the area once it has its real size.
TEST_F(WindowLayoutTest, LayoutFollowsTheAreaWhenTheWindowManagerMaximisesLater) {
    for (const QSize screen : kMaximised) {
        settings = MemorySettingsStore{};
        frmMain& main = Start(433, 433);
        main.resize(screen);
        QApplication::processEvents();
        ExpectMapCameraAndListSideBySide(main, screen.width());
        // Once the user has moved a window, a new size leaves the windows where they are.
        main.Parameters()->SubWindow()->move(300, 200);
        main.resize(screen - QSize(100, 100));
        QApplication::processEvents();
        EXPECT_EQ(Frame(main.Parameters()).topLeft(), QPoint(300, 200)) << screen.width();
    }
}

// Tile, Cascade, Arrange and the Options window never make the main window larger than it was,
// and Tile and Arrange keep every window inside the work area.
TEST_F(WindowLayoutTest, WindowCommandsNeverGrowTheMainWindow) {
    for (const QSize screen : kMaximised) {
        settings = MemorySettingsStore{};
        frmMain& main = Start(screen.width(), screen.height());
        main.ShowRenderWindow();
        main.ShowOptionsWindow();
        for (const char* item : {"mnuTile", "mnuCascade", "mnuArrangeLayout", "mnuTile"}) {
            main.Item(item)->trigger();
            QApplication::processEvents();
            EXPECT_EQ(main.size(), screen) << item << " on " << screen.width();
            if (std::string(item) == "mnuCascade") continue;
            for (QMdiSubWindow* frame : main.MDIArea()->subWindowList()) {
                if (!frame->isVisible()) continue;
                const QRect r = frame->geometry();
                EXPECT_TRUE(Area().contains(r))
                    << item << " on " << screen.width() << ": "
                    << frame->windowTitle().toStdString() << " " << r.x() << "," << r.y() << " "
                    << r.width() << "x" << r.height();
            }
        }
    }
}

// A main window left larger than the screen (as the toolkit's own tiling did) is brought back
// onto the screen by Arrange Default Layout.
TEST_F(WindowLayoutTest, ArrangeBringsAnOversizedMainWindowBackOntoTheScreen) {
    frmMain& main = Start(1600, 981);
    const QRect screen = main.screen()->availableGeometry();
    main.setGeometry(QRect(screen.topLeft(), screen.size() + QSize(0, 202)));
    QApplication::processEvents();
    ASSERT_FALSE(screen.contains(main.frameGeometry()));
    main.Item("mnuArrangeLayout")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(screen.contains(main.frameGeometry()))
        << Text(main.frameGeometry()) << " on " << Text(screen);
    EXPECT_EQ(Frame(main.Terrain()).topLeft(), QPoint(0, 0));
    EXPECT_TRUE(Area().contains(Frame(main.Objects())));
}

TEST_F(WindowLayoutTest, SelectingASetGrowsTheObjectsListIntoFreeSpace) {
    ASSERT_TRUE(SeedProgramFolder(home.path().string(), ARBOLITH_DATA_DIR).Done());
    CreateWorkingFolders(home.path().string());
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
        settings = MemorySettingsStore{};
        frmMain& main = Start(screen.width(), screen.height());
        ASSERT_TRUE(main.OpenScene((home.path() / "Scenes" / "Demo.sce").string()));
        const QSize before = Frame(main.Objects()).size();
        Find<QListWidget>(main.Objects(), "ObjectsList")->setCurrentRow(0);
        const QRect objects = Frame(main.Objects());
        EXPECT_GT(objects.width(), before.width()) << screen.width(); // the set's fields show
        EXPECT_TRUE(Area().contains(objects)) << screen.width();
        const auto text = [](const QRect& r) {
            return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
                   std::to_string(r.width()) + "x" + std::to_string(r.height());
        };
        EXPECT_FALSE(objects.intersects(Frame(main.Terrain())))
            << screen.width() << ": list " << text(objects) << ", map "
            << text(Frame(main.Terrain())) << ", camera " << text(Frame(main.Parameters()))
            << ", area " << text(Area());
    }
}

// A rendered image of the given size, written as POV-Ray writes its Targa files.
std::string WriteImage(const fs::path& folder, int width, int height) {
    const std::string path = (folder / ("render" + std::to_string(width) + ".tga")).string();
    std::ofstream file(path, std::ios::binary);
    PutFileImageSize(file, width, height, 0);
    const std::vector<PixelBGR> row(static_cast<std::size_t>(width), PixelBGR{10, 120, 200});
    for (int y = 0; y < height; ++y) WritePixelRow(file, row.data(), width);
    return path;
}

TEST_F(WindowLayoutTest, ImageWindowShowsARenderWholeWithoutScrollBars) {
    frmMain& main = Start(1366, 768);
    const auto shown = [&]() -> frmImage& {
        auto* image = main.MDIArea()->activeSubWindow()->findChild<frmImage*>();
        EXPECT_NE(image, nullptr);
        QApplication::processEvents();
        return *image;
    };
    const auto scrolls = [](const frmImage& image) {
        return image.scroll->horizontalScrollBar()->isVisible() ||
               image.scroll->verticalScrollBar()->isVisible();
    };

    // A 640 x 480 render fits: its own size, centred on nothing but itself.
    main.ShowImage(WriteImage(home.path(), 640, 480));
    frmImage& small = shown();
    EXPECT_EQ(small.picImage->ShownRect(), QRect(0, 0, 640, 480));
    EXPECT_FALSE(scrolls(small));
    EXPECT_FALSE(small.cmdActualSize->isVisible());
    EXPECT_TRUE(Area().contains(small.SubWindow()->geometry()));

    // A larger one is scaled to the largest size that fits, in proportion, until asked for 1:1.
    main.ShowImage(WriteImage(home.path(), 2400, 1200));
    frmImage& large = shown();
    const QRect fitted = large.picImage->ShownRect();
    EXPECT_TRUE(Area().contains(large.SubWindow()->geometry()));
    EXPECT_LT(fitted.width(), 2400);
    EXPECT_NEAR(fitted.width(), 2 * fitted.height(), 2);
    // As large as the area allows, less the frame and the toggle above the picture.
    EXPECT_TRUE(fitted.width() > Area().width() - 40 || fitted.height() > Area().height() - 80)
        << fitted.width() << " x " << fitted.height();
    EXPECT_FALSE(scrolls(large));
    ASSERT_TRUE(large.cmdActualSize->isVisible());
    large.cmdActualSize->click();
    QApplication::processEvents();
    EXPECT_EQ(large.picImage->ShownRect().size(), QSize(2400, 1200));
    EXPECT_TRUE(scrolls(large));
}

TEST_F(WindowLayoutTest, StoredPositionsWinAndArePulledIntoTheArea) {
    settings.Set("Settings", "ParametersLeft", "40");
    settings.Set("Settings", "ParametersTop", "50");
    settings.Set("Settings", "ObjectsLeft", "3000"); // saved on a larger screen
    settings.Set("Settings", "ObjectsTop", "2000");
    frmMain& main = Start(1366, 768);
    EXPECT_EQ(Frame(main.Parameters()).topLeft(), QPoint(40, 50));
    const QRect objects = Frame(main.Objects());
    EXPECT_TRUE(Area().contains(objects)) << objects.x() << "," << objects.y();
    EXPECT_EQ(objects.right(), Area().right());
    EXPECT_EQ(objects.bottom(), Area().bottom());

    // "Arrange Default Layout" forgets them and lays every shown window out afresh.
    main.Item("mnuArrangeLayout")->trigger();
    EXPECT_EQ(Frame(main.Terrain()).topLeft(), QPoint(0, 0));
    EXPECT_FALSE(Frame(main.Parameters()).intersects(Frame(main.Terrain())));
    EXPECT_EQ(settings.Get("Settings", "ParametersLeft", "none"), "");
}

TEST_F(WindowLayoutTest, WindowMenuListsOpenWindowsAndBringsACoveredOneForward) {
    frmMain& main = Start(1366, 768);
    QMdiSubWindow* terrain = main.Terrain()->SubWindow();
    main.Parameters()->SubWindow()->move(terrain->pos()); // the Camera window covers the map
    main.ShowCameraWindow();
    ASSERT_NE(main.MDIArea()->activeSubWindow(), terrain);

    emit main.WindowMenu()->aboutToShow();
    QAction* entry = nullptr;
    QStringList titles;
    for (QAction* action : main.WindowMenu()->actions()) {
        if (action->objectName() != "mnuWindowEntry") continue;
        titles << action->text();
        if (action->text() == terrain->windowTitle()) entry = action;
        if (action->text() == main.Parameters()->SubWindow()->windowTitle()) {
            EXPECT_TRUE(action->isChecked());
        }
    }
    EXPECT_GE(titles.size(), 4) << titles.join(", ").toStdString();
    ASSERT_NE(entry, nullptr) << titles.join(", ").toStdString();
    entry->trigger();
    EXPECT_EQ(main.MDIArea()->activeSubWindow(), terrain);
    EXPECT_EQ(main.MDIArea()->subWindowList(QMdiArea::StackingOrder).last(), terrain);
}

} // namespace
} // namespace arbolith::testing
