// Where the child windows go: the default layout for windows the user has not placed, stored
// positions kept inside the work area, and the Window menu.

#include "core/nearest_free_place.h"
#include "core/window_layout.h"
#include "ui/ToolWindow.h"
#include "ui/frmImage.h"
#include "ui/frmMain.h"
#include "ui/frmObjects.h"
#include "ui/frmPOVWorld.h"
#include "ui/frmParameters.h"
#include "ui/frmRender.h"
#include "ui/frmTerrain.h"
#include "ui/window_placement.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

namespace arbolith {

namespace {

LayoutRect ToLayout(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// Read from the area's own geometry, which is current as soon as the main window's layout has
// run, before the viewport has been told of its new size.
QSize AreaSize(const QMdiArea& area) { return area.contentsRect().size(); }

ToolWindow* ToolOf(QMdiSubWindow* frame) { return qobject_cast<ToolWindow*>(frame->widget()); }

bool IsStored(const AppContext& app, const ToolWindow* window) {
    return !window->PositionKey().empty() && HasStoredPosition(app.settings, window->PositionKey());
}

} // namespace

std::vector<ToolWindow*> frmMain::LayoutOrder() const {
    std::vector<ToolWindow*> order;
    for (ToolWindow* w :
         std::initializer_list<ToolWindow*>{terrain_, parameters_, objects_, render_, povWorld_}) {
        if (w) order.push_back(w);
    }
    return order;
}

namespace {

// A window that can be shortened (the Objects List) is, rather than cover another.
LayoutRect MoveToFreePlace(QMdiSubWindow* frame, const QSize& area,
                           const std::vector<LayoutRect>& occupied) {
    const int minHeight = std::max(frame->minimumSizeHint().height(), frame->height() / 2);
    const LayoutRect place = FreePlace({frame->width(), frame->height(), minHeight}, area.width(),
                                       area.height(), occupied);
    frame->setGeometry(place.x, place.y, place.width, place.height);
    return place;
}

} // namespace

void frmMain::PlaceInFreeSpace(QMdiSubWindow* frame) {
    std::vector<LayoutRect> occupied;
    for (QMdiSubWindow* other : mdiArea_->subWindowList()) {
        if (other != frame && other->isVisible()) occupied.push_back(ToLayout(other->geometry()));
    }
    MoveToFreePlace(frame, AreaSize(*mdiArea_), occupied);
}

void frmMain::KeepClearOfOthers(QMdiSubWindow* frame) {
    const QSize area = AreaSize(*mdiArea_);
    // The least move that keeps it inside the area. It moves further only when it would cover
    // the terrain map (where its coordinates are clicked), and then as little as it can: to
    // the nearest place clear of every other window, else clear of the map alone.
    const LayoutRect inside =
        PulledInside(ToLayout(frame->geometry()), area.width(), area.height());
    LayoutRect chosen = inside;
    QMdiSubWindow* mapFrame = terrain_->SubWindow();
    if (mapFrame && mapFrame != frame && mapFrame->isVisible() &&
        inside.Intersects(ToLayout(mapFrame->geometry()))) {
        std::vector<LayoutRect> others;
        for (QMdiSubWindow* other : mdiArea_->subWindowList()) {
            if (other != frame && other->isVisible()) others.push_back(ToLayout(other->geometry()));
        }
        std::vector<LayoutRect> map{ToLayout(mapFrame->geometry())};
        for (const std::vector<LayoutRect>* occupied : {&others, &map}) {
            if (const auto place =
                    NearestFreePlace(inside, area.width(), area.height(), *occupied)) {
                chosen = *place;
                break;
            }
        }
    }
    frame->move(chosen.x, chosen.y);
}

void frmMain::PlaceImageWindow(frmImage* image) {
    QMdiSubWindow* frame = image->SubWindow();
    if (!frame) return;
    const QSize area = AreaSize(*mdiArea_);
    image->FitFrameInto(area);
    std::vector<LayoutRect> occupied;
    for (QMdiSubWindow* other : mdiArea_->subWindowList()) {
        if (other != frame && other->isVisible()) occupied.push_back(ToLayout(other->geometry()));
    }
    // Never shortened: that would bring back the scroll bars the sizing just avoided.
    const LayoutRect place = FreePlace({frame->width(), frame->height(), frame->height()},
                                       area.width(), area.height(), occupied);
    frame->move(place.x, place.y);
}

void frmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The work area has its size only once the main window is shown.
    PlaceStartUpWindows();
}

void frmMain::PlaceStartUpWindows() {
    if (startUpPlaced_) return;
    startUpPlaced_ = true;
    const QSize area = AreaSize(*mdiArea_);
    std::vector<QMdiSubWindow*> unplaced;
    std::vector<LayoutRect> occupied;
    for (QMdiSubWindow* frame : mdiArea_->subWindowList()) {
        if (!frame->isVisible()) continue;
        ToolWindow* window = ToolOf(frame);
        if (window && !IsStored(app_, window)) {
            unplaced.push_back(frame);
            continue;
        }
        // From the stored place each time: an earlier, smaller area may have pulled it in.
        if (window) frame->move(StoredPosition(app_.settings, window->PositionKey()));
        const LayoutRect inside =
            PulledInside(ToLayout(frame->geometry()), area.width(), area.height());
        frame->move(inside.x, inside.y);
        occupied.push_back(inside);
    }
    // The important windows first, in their order; the others after them as they were opened.
    const std::vector<ToolWindow*> order = LayoutOrder();
    std::stable_sort(unplaced.begin(), unplaced.end(), [&](QMdiSubWindow* a, QMdiSubWindow* b) {
        const auto rank = [&](QMdiSubWindow* f) {
            return std::find(order.begin(), order.end(), ToolOf(f)) - order.begin();
        };
        return rank(a) < rank(b);
    });
    for (QMdiSubWindow* frame : unplaced) {
        // Its own size again: an earlier, smaller area may have shortened it.
        frame->adjustSize();
        occupied.push_back(MoveToFreePlace(frame, area, occupied));
    }
    laidOut_.clear();
    for (QMdiSubWindow* frame : mdiArea_->subWindowList()) {
        if (frame->isVisible()) laidOut_.emplace_back(frame, frame->geometry());
    }
}

bool frmMain::StillAsLaidOut() const {
    std::size_t shown = 0;
    for (QMdiSubWindow* frame : mdiArea_->subWindowList()) {
        if (!frame->isVisible()) continue;
        ++shown;
        const auto entry = std::find_if(laidOut_.begin(), laidOut_.end(),
                                        [&](const auto& placed) { return placed.first == frame; });
        if (entry == laidOut_.end() || entry->second != frame->geometry()) return false;
    }
    return shown == laidOut_.size() && shown > 0;
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mdiArea_ && event->type() == QEvent::Resize && startUpPlaced_ &&
        StillAsLaidOut()) {
        startUpPlaced_ = false;
        PlaceStartUpWindows();
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::FitMainWindowToScreen() {
    if (isMaximized() || isFullScreen() || !screen()) return;
    const QRect available = screen()->availableGeometry();
    if (available.contains(frameGeometry())) return;
    const QSize decoration = frameGeometry().size() - size();
    if (frameGeometry().width() > available.width() ||
        frameGeometry().height() > available.height()) {
        // Too large to fit: the whole screen, which is what the program starts with.
        setGeometry(QRect(available.topLeft(), available.size() - decoration));
        showMaximized();
        return;
    }
    const LayoutRect inside =
        PulledInside({frameGeometry().x() - available.x(), frameGeometry().y() - available.y(),
                      frameGeometry().width(), frameGeometry().height()},
                     available.width(), available.height());
    move(available.x() + inside.x, available.y() + inside.y);
}

void frmMain::ArrangeDefaultLayout() {
    FitMainWindowToScreen();
    for (QMdiSubWindow* frame : mdiArea_->subWindowList()) {
        if (!frame->isVisible()) continue;
        frame->showNormal();
        if (ToolWindow* window = ToolOf(frame); window && !window->PositionKey().empty()) {
            ClearStoredPosition(app_.settings, window->PositionKey());
        }
    }
    startUpPlaced_ = false;
    PlaceStartUpWindows();
}

void frmMain::TileWindows() {
    // The toolkit's own tiling enlarges the main window until every window fits at its least
    // size (beyond the screen); this one keeps to the work area.
    std::vector<QMdiSubWindow*> frames;
    std::vector<WindowSize> least;
    for (QMdiSubWindow* frame : mdiArea_->subWindowList()) {
        if (!frame->isVisible() || frame->isMinimized()) continue;
        if (frame->isMaximized()) frame->showNormal();
        const QSize size = frame->minimumSizeHint().expandedTo(frame->minimumSize());
        frames.push_back(frame);
        least.push_back({size.width(), size.height(), size.height()});
    }
    const QSize area = AreaSize(*mdiArea_);
    const std::vector<LayoutRect> tiles = TiledLayout(least, area.width(), area.height());
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i]->setGeometry(tiles[i].x, tiles[i].y, tiles[i].width, tiles[i].height);
}

void frmMain::BuildWindowMenu() {
    windowMenu_ = menuBar()->addMenu("&Window");
    windowMenu_->setObjectName("mnuWindow");
    AddItem(windowMenu_, "mnuArrangeLayout", "Arrange Default Layout", {},
            [this] { ArrangeDefaultLayout(); });
    AddItem(windowMenu_, "mnuTile", "&Tile", {}, [this] { TileWindows(); });
    AddItem(windowMenu_, "mnuCascade", "&Cascade", {}, [this] { mdiArea_->cascadeSubWindows(); });
    windowMenu_->addSeparator();
    connect(windowMenu_, &QMenu::aboutToShow, this, [this] { FillWindowMenu(); });
    FillWindowMenu();
}

void frmMain::FillWindowMenu() {
    for (QAction* entry : windowEntries_) {
        windowMenu_->removeAction(entry);
        entry->deleteLater();
    }
    windowEntries_.clear();
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    for (QMdiSubWindow* frame : mdiArea_->subWindowList()) {
        if (!frame->isVisible()) continue;
        QAction* entry = windowMenu_->addAction(frame->windowTitle());
        entry->setObjectName("mnuWindowEntry");
        entry->setCheckable(true);
        entry->setChecked(frame == active);
        connect(entry, &QAction::triggered, this, [this, frame = QPointer<QMdiSubWindow>(frame)] {
            if (!frame) return;
            if (frame->isMinimized()) frame->showNormal();
            mdiArea_->setActiveSubWindow(frame);
            frame->raise();
        });
        windowEntries_.push_back(entry);
    }
}

} // namespace arbolith
