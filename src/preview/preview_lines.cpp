// The grid and dot modes, and the choice between all four modes.
#include "preview/preview_lines.h"

#include "preview/preview_colours.h"

#include <algorithm>
#include <cmath>

namespace arbolith {

namespace {

constexpr Colour kGrid2Background = Rgb(0, 0, 96);
constexpr Colour kGrid2Pen = Rgb(255, 255, 128);

bool OnScreen(const PreviewPoint& p) {
    // Written so that a point that is not a number counts as off the screen.
    return std::fabs(p.x) <= kPreviewLimit && std::fabs(p.y) <= kPreviewLimit;
}

// Collects one grid line: points behind the eye are skipped, points far off the screen break
// the line into pieces.
class GridLine {
  public:
    GridLine(PreviewPicture& picture, Colour colour, int width)
        : picture_(picture), colour_(colour), width_(width) {}
    ~GridLine() { Break(); }
    GridLine(const GridLine&) = delete;
    GridLine& operator=(const GridLine&) = delete;

    void Add(const std::optional<PreviewPoint>& point) {
        if (!point) return;
        if (!OnScreen(*point)) {
            Break();
            return;
        }
        points_.push_back(*point);
    }

  private:
    void Break() {
        if (points_.size() >= 2) picture_.Lines.push_back({colour_, width_, std::move(points_)});
        points_.clear();
    }
    PreviewPicture& picture_;
    Colour colour_;
    int width_;
    std::vector<PreviewPoint> points_;
};

int LastX(const SceneState& scene) { return std::min<int>(scene.TerrainPointsX, 257) - 1; }
int LastY(const SceneState& scene) { return std::min<int>(scene.TerrainPointsY, 257) - 1; }

// Lines of constant x at the surface (water where the ground is lower); with rawAcross, then
// lines of constant y over the bare ground.
void DrawGrid(const SceneState& scene, const PreviewView& view, int e, bool rawAcross,
              Colour colour, int width, PreviewPicture& picture) {
    const TerrainGrid& grid = scene.Terrain;
    const double water = scene.Waterlevel;
    for (int x = 0; x <= LastX(scene); x += e) {
        GridLine line(picture, colour, width);
        for (int y = 0; y <= LastY(scene); y += e) {
            line.Add(Project(view, x, y, std::max<double>(grid.at(x, y), water)));
        }
    }
    if (!rawAcross) return;
    for (int y = 0; y <= LastY(scene); y += e) {
        GridLine line(picture, colour, width);
        for (int x = 0; x <= LastX(scene); x += e) line.Add(Project(view, x, y, grid.at(x, y)));
    }
}

void DrawDots(const SceneState& scene, const PreviewView& view, int e, PreviewPicture& picture) {
    const TerrainGrid& grid = scene.Terrain;
    const double water = scene.Waterlevel;
    const int step = std::max(1, e / 2);
    for (int x = 0; x <= LastX(scene); x += step) {
        for (int y = 0; y <= LastY(scene); y += step) {
            const auto p = Project(view, x, y, std::max<double>(grid.at(x, y), water));
            if (p && std::fabs(p->x) < kPreviewLimit && std::fabs(p->y) < kPreviewLimit)
                picture.Dots.push_back(*p);
        }
    }
}

} // namespace

PreviewSteps StepsFor(PreviewResolution resolution) {
    switch (resolution) {
    case PreviewResolution::LoRes:
        return {16, 0.1, 0.01, 1};
    case PreviewResolution::MedRes:
        return {8, 0.05, 0.003, 1};
    case PreviewResolution::HighRes:
        return {4, 0.05, 0.003, std::nullopt};
    case PreviewResolution::VHigh:
        return {2, 0.03, 0.002, std::nullopt};
    }
    return {};
}

PreviewPicture DrawPreview3D(const SceneState& scene, const Preview3DOptions& options,
                             const PreviewView& view, Ui& ui) {
    const PreviewSteps steps = StepsFor(options.Resolution);
    // Every drawing starts with a one-pixel pen; only some resolutions change it.
    const int width = steps.PenWidth.value_or(1);
    PreviewPicture picture;
    picture.Background = scene.SkyColour;
    picture.DotColour = scene.TerrainColour;
    picture.DotWidth = width;
    switch (options.ViewType) {
    case PreviewViewType::Grid1:
        DrawGrid(scene, view, steps.GridStep, false, scene.TerrainColour, width, picture);
        break;
    case PreviewViewType::Grid2:
        picture.Background = kGrid2Background;
        DrawGrid(scene, view, steps.GridStep, true, kGrid2Pen, width, picture);
        break;
    case PreviewViewType::Dots:
        DrawDots(scene, view, steps.GridStep, picture);
        break;
    case PreviewViewType::Colours:
        DrawColourScan(scene, view, steps, options.Resolution == PreviewResolution::VHigh, width,
                       picture, ui);
        break;
    }
    return picture;
}

} // namespace arbolith
