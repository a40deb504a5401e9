#pragma once
// The hardware preview ("OpenGL Preview"): the terrain lit by the sun, the water, a marker line
// for every placed copy and, in animation previews, arrows for the flying objects, drawn with
// OpenGL from the scene camera or from an orbit camera dragged with the left button. A right
// click builds the geometry again from the scene.

#include "ui/ToolWindow.h"

#include <QPointF>

#include <cstdint>
#include <functional>
#include <string>

class QMouseEvent;
class QPushButton;

namespace arbolith {

class PreviewGLView;

class frmPreviewDX : public ToolWindow {
    Q_OBJECT
  public:
    explicit frmPreviewDX(AppContext& app, QWidget* parent = nullptr);

    // Why OpenGL cannot be used for the preview here; empty when it can.
    static std::string OpenGLUnavailableReason();

    // Draws from CurrentView when animationFrame or useCurrentView is set, else from the scene
    // camera; with animationFrame and a frame of 2 or more, the flying objects of that frame.
    void DrawDXPreview(bool animationFrame, std::int32_t frame, bool useCurrentView);

    // Bits per pixel of the screen; the screen's own unless set (tests).
    std::function<int()> displayDepth;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    PreviewGLView* picDX;
    // Returns from an orbit or frame camera to the scene camera.
    QPushButton* SceneCamera;

    void MousePress(QMouseEvent* event);
    void MouseMove(QMouseEvent* event);
    void MouseRelease(QMouseEvent* event);
    // The pointer in twentieths of the drawing's width and height.
    QPointF Units(const QPointF& position) const;
    // Shows the message, then closes the window when asked to; the program goes on.
    void Failure(const std::string& text, bool closeWindow);
    // The caption names the camera the drawing shows.
    void ShowCameraInCaption();

    bool dragging_ = false;
    QPointF dragStart_;
    bool checkedDisplay_ = false;
};

} // namespace arbolith
