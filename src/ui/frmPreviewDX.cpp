/*
 * Hosts an OpenGL preview view with a "Scene Camera" button laid over it, takes its mouse, camera
 * and failure callbacks, and keeps the window title naming the camera in use. All draw requests go
 * through DrawDXPreview, which asks the view to draw and then refreshes the caption. A left drag
 * orbits scene.CurrentView around the press point and draws from it on each move; the button, a
 * left press and a right release draw from the scene camera, the right release after marking the
 * geometry for rebuilding. Failures are reported from a queued call, and the first show checks the
 * screen's colour depth.
 */
#include "ui/frmPreviewDX.h"

#include "core/scene_state.h"
#include "core/ui.h"
#include "preview/hardware_camera.h"
#include "ui/PreviewGLView.h"
#include "ui/scene_document.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace arbolith {

frmPreviewDX::frmPreviewDX(AppContext& app, QWidget* parent)
    : ToolWindow(app, "", OnClose::Destroy, parent) {
    setObjectName("frmPreviewDX");
    picDX = new PreviewGLView(app_.scene, this);
    // Over the drawing's upper left corner, so that the drawing keeps the window's shape.
    SceneCamera = new QPushButton("Scene Camera", picDX);
    SceneCamera->setObjectName("SceneCamera");
    SceneCamera->move(4, 4);
    // The button is in no layout, so it is sized to its text here.
    SceneCamera->adjustSize();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picDX);
    // Both flags off: the drawing returns to the scene camera.
    connect(SceneCamera, &QPushButton::clicked, this, [this] { DrawDXPreview(false, 0, false); });
    ShowCameraInCaption();
    picDX->MousePress = [this](QMouseEvent* event) { MousePress(event); };
    picDX->MouseMove = [this](QMouseEvent* event) { MouseMove(event); };
    picDX->MouseRelease = [this](QMouseEvent* event) { MouseRelease(event); };
    // The view reports falling back to the scene camera on its own, and the caption follows.
    picDX->BackToSceneCamera = [this] { ShowCameraInCaption(); };
    picDX->Failed = [this](const std::string& text, bool closeWindow) {
        Failure(text, closeWindow);
    };
    // The drawing of another scene is rebuilt the next time the view is drawn.
    FollowScene(app_.document, this, {ScenePart::Terrain, ScenePart::ObjectSets, ScenePart::World},
                [this] { picDX->MarkForRebuild(); });
}

std::string frmPreviewDX::OpenGLUnavailableReason() {
    const QString platform = QGuiApplication::platformName();
    // These display platforms are refused before any context is tried.
    if (platform == "offscreen" || platform == "minimal") {
        return "The display (" + platform.toStdString() + ") cannot show OpenGL drawings.";
    }
    QOpenGLContext context;
    // The same format the view asks for, so the test checks what the view will get.
    context.setFormat(PreviewGLView::PreviewFormat());
    if (!context.create()) return "No OpenGL context could be made.";
    const auto version = context.format().version();
    // Pairs compare major first, then minor: 3.2 fails, 3.3 and 4.0 pass.
    if (version < qMakePair(3, 3)) {
        return "OpenGL " + std::to_string(version.first) + "." + std::to_string(version.second) +
               " was found; the preview needs 3.3.";
    }
    // makeCurrent needs a surface; an offscreen one tests the context without showing a window.
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface)) return "The OpenGL context could not be used.";
    context.doneCurrent();
    return {};
}

void frmPreviewDX::DrawDXPreview(bool animationFrame, std::int32_t frame, bool useCurrentView) {
    picDX->Request(animationFrame, frame, useCurrentView);
    // The caption is built after the request, from what the view then reports.
    ShowCameraInCaption();
}

void frmPreviewDX::ShowCameraInCaption() {
    QString camera = "Scene Camera";
    // An animation frame outranks the orbit camera when both are reported.
    if (picDX->ShowsAnimationFrame()) {
        camera = QString("Camera of Frame %1").arg(picDX->Frame());
    } else if (picDX->ShowsCurrentView()) {
        camera = "Orbit Camera";
    }
    setWindowTitle("OpenGL Preview - " + camera);
}

void frmPreviewDX::showEvent(QShowEvent* event) {
    ToolWindow::showEvent(event);
    // Only the first show checks the depth; later shows return here.
    if (checkedDisplay_) return;
    checkedDisplay_ = true;
    // The displayDepth hook wins; with no screen, 32 is assumed, which passes.
    const int depth = displayDepth ? displayDepth() : (screen() ? screen()->depth() : 32);
    // 8 bits or fewer fail and close the window; 16 and above pass.
    if (depth <= 8) {
        Failure("This application does not support screen display modes lower than 16-bit.", true);
    }
}

void frmPreviewDX::Failure(const std::string& text, bool closeWindow) {
    // Not from inside a drawing: a message box there would let the window draw again.
    QPointer<frmPreviewDX> self(this);
    QTimer::singleShot(0, this, [self, text, closeWindow] {
        if (!self) return;
        self->app_.ui.Message(text, MessageIcon::Critical);
        if (!self || !closeWindow) return;
        // Inside an MDI area the subwindow frame is closed, taking the window with it.
        if (QMdiSubWindow* frame = self->SubWindow()) {
            frame->close();
        } else {
            self->close();
        }
    });
}

QPointF frmPreviewDX::Units(const QPointF& position) const {
    // At least 1 pixel, so a collapsed view cannot divide by zero.
    const double width = std::max(1, picDX->width());
    const double height = std::max(1, picDX->height());
    // For example x = 100 in a view 400 wide gives 20 * 100 / 400 = 5; the full width spans 20.
    return {20 * position.x() / width, 20 * position.y() / height};
}

void frmPreviewDX::MousePress(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    dragStart_ = Units(event->position());
    // The press draws from the scene camera; the moves that follow draw from CurrentView.
    DrawDXPreview(false, 0, false);
}

void frmPreviewDX::MouseMove(QMouseEvent* event) {
    if (!dragging_) return;
    SceneState& scene = app_.scene;
    const QPointF at = Units(event->position());
    // OrbitView gets the current view with the press point and the pointer, both in twentieths,
    // and its result becomes the new CurrentView.
    scene.CurrentView =
        OrbitView(scene, scene.CurrentView, dragStart_.x(), dragStart_.y(), at.x(), at.y());
    DrawDXPreview(false, 0, true);
}

void frmPreviewDX::MouseRelease(QMouseEvent* event) {
    // Only a left press starts a drag, so only a left release ends one.
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
    } else if (event->button() == Qt::RightButton) {
        picDX->MarkForRebuild();
        DrawDXPreview(false, 0, false);
    }
}

} // namespace arbolith
