#pragma once
// The drawing surface of the hardware preview: OpenGL (3.3 core profile) through a
// QOpenGLWidget. The terrain, water and marker geometry goes into one vertex buffer when it is
// built and stays there until a rebuild is asked for; every drawing only sets the camera.
// Mouse events go back to the window, which decides what they mean.

#include "core/scene_state.h"
#include "preview/hardware_geometry.h"

#include <QOpenGLBuffer>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>
#include <QOpenGLWidget>

#include <functional>
#include <string>
#include <vector>

namespace arbolith {

class PreviewGLView : public QOpenGLWidget, protected QOpenGLExtraFunctions {
    Q_OBJECT
  public:
    explicit PreviewGLView(SceneState& scene, QWidget* parent = nullptr);
    ~PreviewGLView() override;

    // The window opens small.
    QSize sizeHint() const override { return {320, 240}; }

    // The format the preview asks for; also used to find out whether OpenGL can be had.
    static QSurfaceFormat PreviewFormat();

    // What the next drawing shows: the scene camera, or CurrentView when useCurrentView or
    // animationFrame is set; the flying objects of frame when animationFrame is set and frame
    // is 2 or more. Schedules the drawing.
    void Request(bool animationFrame, std::int32_t frame, bool useCurrentView);
    // The next drawing builds the geometry from the scene again.
    void MarkForRebuild() { rebuild_ = true; }
    bool GeometryBuilt() const { return built_; }
    // Whether the drawing shows an animation frame's camera, else CurrentView or the scene camera.
    bool ShowsAnimationFrame() const { return animationFrame_; }
    bool ShowsCurrentView() const { return useCurrentView_; }
    std::int32_t Frame() const { return frame_; }

    // A failure while drawing: its message, and whether the window must close.
    std::function<void(const std::string& text, bool closeWindow)> Failed;
    std::function<void(QMouseEvent*)> MousePress, MouseMove, MouseRelease;
    // Called when a new layout took the drawing back to the scene camera.
    std::function<void()> BackToSceneCamera;

  protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    struct Run {
        int first = 0;
        int count = 0;
    };
    void Fail(const std::string& text, bool closeWindow);
    void Upload(const HardwareGeometry& geometry);
    void DrawFlyingObjects();
    static void SetAttributes(QOpenGLShaderProgram& program);

    SceneState& scene_;
    QOpenGLShaderProgram program_;
    QOpenGLBuffer geometryBuffer_{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer flyingBuffer_{QOpenGLBuffer::VertexBuffer};
    QOpenGLVertexArrayObject geometryArray_;
    QOpenGLVertexArrayObject flyingArray_;
    int clipLocation_ = -1;
    std::vector<Run> strips_, water_, markers_;
    bool ready_ = false;
    bool failed_ = false;
    bool built_ = false;
    bool rebuild_ = false;
    bool animationFrame_ = false;
    std::int32_t frame_ = 0;
    bool useCurrentView_ = false;
};

} // namespace arbolith
