// Speed of the two 3D previews on the demo scene: the line preview's Colours mode at "V-High"
// (the scan and the painting of its lines into the window's picture), and one redraw of the
// OpenGL preview after an orbit move. Needs a display with OpenGL (run it under xvfb-run for
// Mesa's software renderer).

#include "core/scene_defaults.h"
#include "core/ui.h"
#include "library/library_file.h"
#include "placement/place_objects.h"
#include "preview/hardware_camera.h"
#include "preview/preview_lines.h"
#include "scenefile/scene_file.h"
#include "terrain/terrain_import.h"
#include "ui/PreviewGLView.h"
#include "ui/preview_painting.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <iostream>

namespace arbolith {
namespace {

const std::string kData = ARBOLITH_DATA_DIR;

// The demo scene with its objects placed, as after "Plot on Terrain".
SceneState& DemoScene() {
    static SceneState scene = [] {
        SceneState s;
        SilentUi ui;
        ApplyStartupDefaults(s, kData);
        if (!ReadSceneFile(s, kData + "/Scenes/Demo.sce", ui) ||
            !ImportPOVLibrary(s.Library, kData + "/library.olf", ui)) {
            std::cerr << "The demo scene could not be read\n";
            std::exit(1);
        }
        s.TerrainFile = kData + "/" + s.TerrainFile;
        ImportTerrain(s, ui);
        PlaceObjects(s, ui, nullptr);
        return s;
    }();
    return scene;
}

// The scan alone, then the scan painted into a picture of the window's opening size.
void BM_ColoursScanVHigh(benchmark::State& state) {
    SceneState& scene = DemoScene();
    SilentUi ui;
    const Preview3DOptions options{PreviewResolution::VHigh, PreviewViewType::Colours,
                                   PreviewViewChoice::Standard};
    std::size_t lines = 0;
    for (auto _ : state) {
        const PreviewPicture picture =
            DrawPreview3D(scene, options, SetUpView(scene, options.View), ui);
        lines = picture.Lines.size();
        benchmark::DoNotOptimize(picture.Lines.data());
    }
    state.counters["polylines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ColoursScanVHigh)->Unit(benchmark::kMillisecond);

void BM_ColoursPreviewVHigh(benchmark::State& state) {
    SceneState& scene = DemoScene();
    SilentUi ui;
    const Preview3DOptions options{PreviewResolution::VHigh, PreviewViewType::Colours,
                                   PreviewViewChoice::Standard};
    const int width = static_cast<int>(state.range(0));
    QImage image(width, width * 3 / 4, QImage::Format_RGB32);
    const PreviewScale scale = *ScaleFor(image.width(), image.height());
    for (auto _ : state) {
        const PreviewPicture picture =
            DrawPreview3D(scene, options, SetUpView(scene, options.View), ui);
        PaintPreview(image, picture, scale);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ColoursPreviewVHigh)->Arg(480)->Arg(1024)->Unit(benchmark::kMillisecond);

// One orbit step: the camera moves, the widget draws into its framebuffer and the frame is shown
// in the window (counted by frameSwapped, so that no step is skipped).
void BM_OpenGLOrbitRedraw(benchmark::State& state) {
    SceneState& scene = DemoScene();
    PreviewGLView view(scene);
    view.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) * 3 / 4);
    int shown = 0;
    QObject::connect(&view, &QOpenGLWidget::frameSwapped, [&shown] { ++shown; });
    view.show();
    QElapsedTimer wait;
    wait.start();
    while (shown == 0 && wait.elapsed() < 10000) QApplication::processEvents();
    if (shown == 0) {
        state.SkipWithError("no OpenGL drawing (is there a display?)");
        return;
    }
    static bool named = false;
    if (!named) {
        named = true;
        view.makeCurrent();
        const auto* renderer = view.context()->functions()->glGetString(GL_RENDERER);
        std::cerr << "OpenGL renderer: " << reinterpret_cast<const char*>(renderer) << "\n";
        view.doneCurrent();
    }
    double x = 0;
    for (auto _ : state) {
        x += 1;
        scene.CurrentView = OrbitView(scene, scene.CurrentView, 0, 0, x, 3);
        const int before = shown;
        view.Request(false, 0, true);
        while (shown == before) QApplication::processEvents(QEventLoop::AllEvents);
    }
    state.counters["markers"] = static_cast<double>(scene.PlacedInstances.size());
}
BENCHMARK(BM_OpenGLOrbitRedraw)->Arg(320)->Arg(800)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace arbolith

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
