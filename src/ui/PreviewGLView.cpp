/*
 * Draws the scene through a 3.3 core shader pipeline. initializeGL builds the shaders, vertex
 * arrays and buffers, then sets ready_. paintGL uploads the static terrain, water and marker
 * geometry on the first paint or after MarkForRebuild. It then draws that geometry with a clip
 * matrix from the chosen camera, and draws a frame's flying arrows from a second, dynamic buffer.
 * Failures are reported through Failed. One that closes the window sets failed_, and after that
 * paintGL only clears to the sky colour. Request and resizeGL set which camera and frame the next
 * paint uses.
 */
#include "ui/PreviewGLView.h"

#include "preview/hardware_camera.h"

#include <QMouseEvent>
#include <QOpenGLContext>

#include <cstdio>

namespace arbolith {

namespace {

// Vertex colours are clamped as colour bytes would be: slopes turned away from the sun have a
// negative light factor.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
uniform mat4 clip;
out vec4 shade;
void main() {
    shade = clamp(colour, 0.0, 1.0);
    gl_Position = clip * vec4(position, 1.0);
}
)";

// Passes on the clamped vertex colour, alpha included, so the blending set up in paintGL uses each
// vertex's alpha.
const char* const kFragmentShader = R"(#version 330 core
in vec4 shade;
out vec4 fragColour;
void main() { fragColour = shade; }
)";

// Position and colour are interleaved in one buffer, so both attributes step by a whole vertex.
constexpr int kStride = sizeof(ColouredVertex);

// Writes a GL error code in upper-case hex without a prefix, for example 0x502 as "502".
std::string Hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

} // namespace

PreviewGLView::PreviewGLView(SceneState& scene, QWidget* parent)
    : QOpenGLWidget(parent), scene_(scene) {
    setObjectName("picDX");
    // The format must be set before the context is created, which happens when the widget is first
    // shown.
    setFormat(PreviewFormat());
}

PreviewGLView::~PreviewGLView() {
    // Without ready_, initializeGL failed or never ran, so there are no GL objects to destroy.
    if (!ready_) return;
    // The buffers and vertex arrays belong to this widget's context, so it must be current while
    // they are destroyed.
    makeCurrent();
    geometryArray_.destroy();
    flyingArray_.destroy();
    geometryBuffer_.destroy();
    flyingBuffer_.destroy();
    program_.removeAllShaders();
    doneCurrent();
}

QSurfaceFormat PreviewGLView::PreviewFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    return format;
}

void PreviewGLView::Request(bool animationFrame, std::int32_t frame, bool useCurrentView) {
    animationFrame_ = animationFrame;
    frame_ = frame;
    useCurrentView_ = useCurrentView;
    // The fields are read only in paintGL, so several Requests before one paint leave only the
    // last in effect.
    update();
}

void PreviewGLView::Fail(const std::string& text, bool closeWindow) {
    // A failure that keeps the window open leaves failed_ as it was, so drawing carries on.
    if (closeWindow) failed_ = true;
    if (Failed) Failed(text, closeWindow);
}

void PreviewGLView::initializeGL() {
    QOpenGLContext* gl = context();
    // version() is a pair compared in order, so 4.1 passes and 3.2 fails. Returning here leaves
    // ready_ false.
    if (!gl || !gl->isValid() || gl->format().version() < qMakePair(3, 3)) {
        Fail("OpenGL 3.3 is not available for the preview.", true);
        return;
    }
    // Loads this context's function pointers. No GL call through the inherited functions may come
    // before it.
    initializeOpenGLFunctions();
    if (!program_.addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) ||
        !program_.addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader) ||
        !program_.link()) {
        Fail("The preview's shaders could not be built:\r" + program_.log().toStdString(), true);
        return;
    }
    clipLocation_ = program_.uniformLocation("clip");
    if (format().depthBufferSize() <= 0) {
        // Drawn all the same, nearer faces may then not hide farther ones.
        Fail("0 (No depth buffer could be made for the drawing surface)", false);
    }
    // Creating these needs a current context, and initializeGL always runs with one.
    geometryArray_.create();
    flyingArray_.create();
    geometryBuffer_.create();
    flyingBuffer_.create();
    // The flying buffer is filled again on every animation frame. The geometry buffer keeps the
    // default usage because it is filled once per build.
    flyingBuffer_.setUsagePattern(QOpenGLBuffer::DynamicDraw);
    ready_ = true;
}

void PreviewGLView::resizeGL(int, int) {
    // A window laid out anew shows the scene camera again.
    animationFrame_ = false;
    // Frame 0 is below 2, so the next paint draws no flying arrows.
    frame_ = 0;
    useCurrentView_ = false;
    if (BackToSceneCamera) BackToSceneCamera();
}

// The vertex array bound when this runs records the bound buffer and this layout. Location 0 takes
// x,y,z and location 1 takes four floats from r on.
void PreviewGLView::SetAttributes(QOpenGLShaderProgram& program) {
    program.enableAttributeArray(0);
    program.enableAttributeArray(1);
    program.setAttributeBuffer(0, GL_FLOAT, offsetof(ColouredVertex, x), 3, kStride);
    program.setAttributeBuffer(1, GL_FLOAT, offsetof(ColouredVertex, r), 4, kStride);
}

void PreviewGLView::Upload(const HardwareGeometry& geometry) {
    std::vector<ColouredVertex> all;
    all.reserve(geometry.TerrainStrips.Vertices.size() + geometry.Water.Vertices.size() +
                geometry.MarkerBlocks.Vertices.size());
    // Each VertexRuns counts its Starts from its own vertices. Adding the number of vertices
    // already gathered makes them positions in the shared buffer. For example, after 100 terrain
    // vertices, a water run starting at 4 is drawn from 104.
    const auto add = [&all](const VertexRuns& runs, std::vector<Run>& into) {
        const auto base = static_cast<int>(all.size());
        // Old runs are dropped, so a rebuild replaces them rather than adding to them.
        into.clear();
        for (std::size_t i = 0; i < runs.Starts.size(); ++i) {
            into.push_back(
                {base + static_cast<int>(runs.Starts[i]), static_cast<int>(runs.Counts[i])});
        }
        all.insert(all.end(), runs.Vertices.begin(), runs.Vertices.end());
    };
    add(geometry.TerrainStrips, strips_);
    add(geometry.Water, water_);
    add(geometry.MarkerBlocks, markers_);

    geometryArray_.bind();
    geometryBuffer_.bind();
    // allocate copies the vertices into the GL buffer, so the local vector can go when Upload
    // returns.
    geometryBuffer_.allocate(all.data(), static_cast<int>(all.size() * sizeof(ColouredVertex)));
    // setAttributeBuffer works through the program, so it is bound while the geometry vertex array
    // records the layout.
    program_.bind();
    SetAttributes(program_);
    geometryArray_.release();
    built_ = true;
    // Clearing rebuild_ makes later paints reuse the buffer until MarkForRebuild is called again.
    rebuild_ = false;
}

void PreviewGLView::DrawFlyingObjects() {
    // The arrows are worked out anew from the scene and frame on every paint, and the buffer is
    // resized to fit them.
    const std::vector<ColouredVertex> arrows = FlyingObjectMarkers(scene_, frame_);
    if (arrows.empty()) return;
    flyingArray_.bind();
    flyingBuffer_.bind();
    flyingBuffer_.allocate(arrows.data(), static_cast<int>(arrows.size() * sizeof(ColouredVertex)));
    SetAttributes(program_);
    // The arrows are separate triangles, three vertices each.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(arrows.size()));
    flyingArray_.release();
}

void PreviewGLView::paintGL() {
    const Colour sky = scene_.SkyColour;
    // The clear colour is set before the ready check, so a view that failed or is not ready still
    // shows the sky.
    glClearColor(RedOf(sky) / 255.0f, GreenOf(sky) / 255.0f, BlueOf(sky) / 255.0f, 1);
    if (!ready_ || failed_) {
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // Error flags left by earlier GL calls are drained, so the check at the end reports only this
    // paint's errors.
    while (glGetError() != GL_NO_ERROR) {
    }
    // The geometry is built from the scene only on the first paint or after MarkForRebuild.
    if (!built_ || rebuild_) Upload(BuildHardwareGeometry(scene_));
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_BLEND);
    // Each face is blended over what is already drawn, weighted by its vertex alpha.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Faces seen from behind are not drawn: the terrain from below, and each side of a flying
    // arrow shows its own colour.
    glEnable(GL_CULL_FACE);
    // Clockwise winding marks a front face, so faces wound the other way are culled.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    program_.bind();
    // A zero height would divide by zero, so an aspect of 1 is used then. At 320 x 240 it is
    // 1.333.
    const double aspect = height() > 0 ? double(width()) / height() : 1;
    const Matrix4 clip =
        ClipMatrix(scene_, CameraFor(scene_, animationFrame_ || useCurrentView_), aspect);
    // The matrix is passed untransposed, so data() must already be in OpenGL's column-major order.
    glUniformMatrix4fv(clipLocation_, 1, GL_FALSE, clip.data());

    geometryArray_.bind();
    // Each run is its own draw call, so separate strips are never joined by stray triangles.
    for (const Run& run : strips_) glDrawArrays(GL_TRIANGLE_STRIP, run.first, run.count);
    for (const Run& run : water_) glDrawArrays(GL_TRIANGLE_STRIP, run.first, run.count);
    // Marker runs are drawn as pairs of vertices, one line per pair.
    for (const Run& run : markers_) glDrawArrays(GL_LINES, run.first, run.count);
    geometryArray_.release();
    // Frames 0 and 1 show no flying arrows, even during an animation.
    if (animationFrame_ && frame_ >= 2) DrawFlyingObjects();
    program_.release();

    // Any GL error raised during this paint closes the window, and its code is added in hex.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        Fail("Couldn't copy the source rectangle to the destination surface. " + Hex(error), true);
    }
}

void PreviewGLView::mousePressEvent(QMouseEvent* event) {
    if (MousePress) MousePress(event);
}

void PreviewGLView::mouseMoveEvent(QMouseEvent* event) {
    if (MouseMove) MouseMove(event);
}

void PreviewGLView::mouseReleaseEvent(QMouseEvent* event) {
    if (MouseRelease) MouseRelease(event);
}

} // namespace arbolith
