/*
 * Runs a line-drawn 3D preview: three choice lists and an "Auto-redraw" box sit above a canvas
 * that keeps its picture between paints. A choice in any list, turning Auto-redraw on, a left
 * click or a replaced scene forces a redraw. A changed part or a resize redraws only while
 * Auto-redraw is on. Each redraw commits pending edits, rebuilds view_ from the scene and the View
 * list, and paints at scale_, which SetScale keeps in step with the canvas size. previewOpen_
 * gates all drawing: Closing clears it and a left click sets it again.
 */
#include "ui/frmPreview.h"

#include "core/scene_state.h"
#include "ui/frmMain.h"
#include "ui/frmParameters.h"
#include "ui/named_controls.h"
#include "ui/preview_canvas.h"
#include "ui/scene_document.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace arbolith {

namespace {

// Makes a combo box with an object name, filled with items, with index selected current.
QComboBox* List(QWidget* parent, const char* name, const QStringList& items, int selected) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems(items);
    list->setCurrentIndex(selected);
    return list;
}

} // namespace

frmPreview::frmPreview(AppContext& app, frmMain& main, QWidget* parent)
    : ToolWindow(app, "Preview", OnClose::Destroy, parent), main_(main) {
    setObjectName("frmPreview");
    setWindowTitle("3D Preview");
    // The window starts on High-Res, Grid 2 and the Standard view (indices 2, 1 and 0).
    lstRes = List(this, "lstRes", {"Lo-Res", "Med-Res", "High-Res", "V-High"}, 2);
    lstViewType = List(this, "lstViewType", {"Grid 1", "Grid 2", "Dots", "Colours"}, 1);
    lstView = List(this, "lstView", {"Standard", "Movie", "Isometric"}, 0);
    AutoDraw = NamedCheck(this, "AutoDraw", "Auto-redraw", false);
    picPreview = new PreviewCanvas(this);
    picPreview->setMinimumSize(160, 120);
    // The canvas shows the scene's sky colour until the first redraw.
    picPreview->Clear(PreviewColour(app_.scene.SkyColour));

    auto* controls = new QHBoxLayout;
    for (QComboBox* list : {lstRes, lstViewType, lstView}) controls->addWidget(list);
    controls->addWidget(AutoDraw);
    controls->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(controls);
    layout->addWidget(picPreview, 1);

    for (QComboBox* list : {lstRes, lstViewType, lstView}) {
        // activated is emitted only for a choice made by the user, so a programmatic change such
        // as UseMovieView's does not redraw.
        connect(list, &QComboBox::activated, this, [this] { Preview3D(true); });
    }
    // Unchecking draws nothing; only switching the box on forces a redraw.
    connect(AutoDraw, &QCheckBox::toggled, this, [this](bool on) {
        if (on) Preview3D(true);
    });
    picPreview->MouseUp = [this](QMouseEvent* event) { picPreview_MouseUp(event); };
    picPreview->Resized = [this] { picPreview_Resized(); };
    // The scale is taken from the canvas's starting size before any drawing can happen.
    SetScale();
    // Set only after the controls, scale and callbacks exist, so the document signals connected
    // next may draw at once.
    previewOpen_ = true;
    // A new scene is drawn at once; a changed part only when the window redraws by itself.
    connect(&app_.document, &SceneDocument::sceneReplaced, this, [this] { Preview3D(true); });
    connect(&app_.document, &SceneDocument::partChanged, this, [this] { Preview3D(false); });
}

Preview3DOptions frmPreview::Options() const {
    Preview3DOptions options;
    // std::max maps currentIndex's -1 (no current item) to 0, the first value of each enum.
    options.Resolution = static_cast<PreviewResolution>(std::max(0, lstRes->currentIndex()));
    options.ViewType = static_cast<PreviewViewType>(std::max(0, lstViewType->currentIndex()));
    options.View = static_cast<PreviewViewChoice>(std::max(0, lstView->currentIndex()));
    return options;
}

void frmPreview::SetScale() {
    // A picture too small to scale keeps the scale it had.
    if (const auto scale = ScaleFor(picPreview->width(), picPreview->height())) scale_ = *scale;
}

void frmPreview::SetUpView() {
    // Values still being edited reach app_.scene before the view is computed from it.
    app_.document.CommitPendingEdits();
    view_ = arbolith::SetUpView(app_.scene, Options().View);
}

void frmPreview::Preview3D(bool force) {
    if (!previewOpen_) return;
    // force skips only the Auto-redraw test; after Closing even a forced redraw does nothing until
    // a left click reopens the preview.
    if (!force && !AutoDraw->isChecked()) return;
    SetUpView();
    const PreviewPicture picture = DrawPreview3D(app_.scene, Options(), view_, app_.ui);
    // The picture's background colour is kept on the canvas, so a right click can later clear to
    // it.
    PaintPreview(picPreview->Picture(), picture, scale_);
    picPreview->SetBackground(PreviewColour(picture.Background));
    picPreview->update();
}

void frmPreview::PlotPreviewPoint(double x, double y, double z, Colour colour, int width) {
    if (!previewOpen_) return;
    const auto p = Project(view_, x, y, z);
    // Project gives no point for a position that is not in front of the eye, and nothing is
    // marked.
    if (!p) return;
    PaintPreviewDot(picPreview->Picture(), ToPixel(scale_, *p), colour, width);
    picPreview->update();
}

void frmPreview::picPreview_MouseUp(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Reopens drawing after Closing, then redraws whatever the Auto-redraw setting.
        previewOpen_ = true;
        Preview3D(true);
    } else if (event->button() == Qt::RightButton) {
        // A right click wipes the marks and drawing to the last background without drawing again.
        picPreview->Clear(picPreview->Background());
    }
}

void frmPreview::picPreview_Resized() {
    SetScale();
    const SceneState& scene = app_.scene;
    // fittingHeight_ stops the resize issued below from starting a second fit when it comes back
    // here.
    if (!fittingHeight_ && main_.Parameters()->HeightLocked()) {
        app_.document.CommitPendingEdits();
        // A zero image width skips the fit and draws at once.
        if (scene.ImageWidth != 0) {
            // For example a canvas 400 wide and an image of 640 by 480 give round(400 * 480 / 640)
            // = 300; a canvas 280 high gives a change of 20.
            const double wanted =
                std::round(picPreview->width() * double(scene.ImageHeight) / scene.ImageWidth);
            const int change = static_cast<int>(wanted) - picPreview->height();
            // No change, or a wanted height outside 1 to 10000, leaves the size alone and draws
            // now.
            if (change != 0 && wanted >= 1 && wanted <= 10000) {
                // The window grows or shrinks by the difference; the resize that follows draws.
                fittingHeight_ = true;
                // Inside an MDI area the subwindow frame is resized; the canvas, the layout's only
                // stretching item, takes up the difference.
                QWidget* frame = SubWindow() ? static_cast<QWidget*>(SubWindow()) : this;
                frame->resize(frame->width(), frame->height() + change);
                fittingHeight_ = false;
                return;
            }
        }
    }
    Preview3D(false);
}

void frmPreview::Closing() {
    previewOpen_ = false;
    // The blocker stops toggled from being emitted for this uncheck and lifts at the end of the
    // function.
    const QSignalBlocker blocker(AutoDraw);
    AutoDraw->setChecked(false);
}

void frmPreview::UseMovieView() {
    // Only Standard is switched; Movie and Isometric stay as chosen, and no redraw follows.
    if (lstView->currentText() == "Standard") lstView->setCurrentText("Movie");
}

} // namespace arbolith
