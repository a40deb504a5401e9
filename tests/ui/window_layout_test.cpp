#include "ui_fixture.h"

#include "ui/ToolWindow.h"
#include "ui/frmObjects.h"
#include "ui/frmParameters.h"
#include "ui/frmTerrain.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

namespace arbolith::testing {
namespace {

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
    QRect Area() const { return QRect(QPoint(0, 0), main_->MDIArea()->contentsRect().size()); }

    std::unique_ptr<frmMain> main_;
};

TEST_F(WindowLayoutTest, FirstStartShowsMapCameraAndObjectsListSideBySide) {
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
        settings = MemorySettingsStore{};
        frmMain& main = Start(screen.width(), screen.height());
        const QRect windows[] = {Frame(main.Terrain()), Frame(main.Parameters()),
                                 Frame(main.Objects())};
        EXPECT_EQ(windows[0].topLeft(), QPoint(0, 0)) << screen.width();

        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(Area().contains(windows[i])) << screen.width() << " window " << i;
            for (int j = i + 1; j < 3; ++j) {
                EXPECT_FALSE(windows[i].intersects(windows[j])) << screen.width() << ": " << i
                                                                 << "/" << j;
            }
        }
    }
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
