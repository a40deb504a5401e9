/*
 * Builds the Colours mode by scanning the ground in lines across the view. The first line is the
 * farthest (q = 1) and each depth step brings the next one nearer. Every line samples points
 * across a fan, finds their elevation, projects them, and hands them to a ScanLine. The ScanLine
 * joins the points into polylines and starts a new one wherever the colour changes. Nearer lines
 * are appended later, so they paint over farther ones. Progress goes to ui.
 */
#include "preview/preview_colours.h"

#include "core/ui.h"
#include "terrain/elevation.h"

#include <cmath>

namespace arbolith {

namespace {

int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

bool Finite(const PreviewPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// True when x lies outside 0 … TerrainPointsX or y lies outside 0 … TerrainPointsY. With 256
// points, x = -1 gives |−258| > 256.
bool OutsideTerrain(const SceneState& scene, double x, double y) {
    return std::fabs(2 * x - scene.TerrainPointsX) > scene.TerrainPointsX ||
           std::fabs(2 * y - scene.TerrainPointsY) > scene.TerrainPointsY;
}

// Number of steps of size step that fit into span, counting both ends; a hair of tolerance
// keeps the last step that rounding would otherwise lose.
int StepCount(double span, double step) { return static_cast<int>(std::floor(span / step + 1e-9)); }

// One scan line: joined segments, split where the colour changes between ground and sky.
class ScanLine {
  public:
    // The first point only becomes the previous point. Every later point adds a segment from the
    // previous one, either to the current polyline when it has the same colour or as a new
    // two-point polyline. A colour change therefore leaves no gap.
    ScanLine(PreviewPicture& picture, int width) : picture_(picture), width_(width) {}

    void Add(const PreviewPoint& p, Colour colour) {
        if (!previous_) {
            previous_ = p;
            return;
        }
        if (current_ != kNone && picture_.Lines[current_].LineColour == colour) {
            picture_.Lines[current_].Points.push_back(p);
        } else {
            current_ = picture_.Lines.size();
            picture_.Lines.push_back({colour, width_, {*previous_, p}});
        }
        previous_ = p;
    }

  private:
    PreviewPicture& picture_;
    int width_;
    std::optional<PreviewPoint> previous_;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t current_ = kNone; // the polyline this scan line is adding to
};

} // namespace

Colour ScanLineColour(Colour sky, double q) {
    const double q2 = q * q;
    return Rgb(Round(RedOf(sky) * q2), Round(BlueOf(sky) * q2),
               Round((GreenOf(sky) - 0.5) * q2 + 0.5));
}

// q = 1 gives 1 and q = 0 gives 20. q = 0.5 gives 10.5, which nearbyint rounds to 10 under the
// default ties-to-even mode.
int ScanLineWidth(double q) { return Round(20 - 19 * q); }

void DrawColourScan(const SceneState& scene, const PreviewView& view, const PreviewSteps& steps,
                    bool widthByDistance, int width, PreviewPicture& picture, Ui& ui) {
    ui.ShowProgress(0, "Generating 3D Preview...", false);
    ProgressThrottle throttle;
    const double reach = (scene.TerrainPointsX + scene.TerrainPointsY) / 2.0;
    const double spread = 1.1 / scene.CameraZoom;
    const double ahead = std::sin(-view.psi), aheadY = std::cos(-view.psi);
    const double across = std::cos(view.psi), acrossY = std::sin(view.psi);
    const int depthSteps = StepCount(1, steps.DepthStep);
    // Step 0.05 across a span of 2 gives 40 steps, so l runs from −1 to 1 in 41 samples. Depth
    // step 0.003 gives 333 steps.
    const int lateralSteps = StepCount(2, steps.ScanStep);
    for (int k = 0; k <= depthSteps; ++k) {
        const double q = 1 - k * steps.DepthStep;
        const int percent = static_cast<int>(100 * (1 - q));
        if (throttle.ShouldUpdate(percent)) ui.ShowProgress(percent, "", false);
        // The distance ahead grows with q⁴: q = 1 reaches reach + 1, and q = 0.5 reaches reach /
        // 16 + 1. Samples therefore crowd together near the eye.
        const double t = reach * q * q * q * q + 1;
        const Colour colour = ScanLineColour(scene.SkyColour, q);
        ScanLine line(picture, widthByDistance ? ScanLineWidth(q) : width);
        for (int i = 0; i <= lateralSteps; ++i) {
            const double l = -1 + i * steps.ScanStep;
            // The fan widens with the distance: at distance t, l = ±1 lies t · 1.1 / zoom to
            // either side of the line of sight.
            const double x = view.ex + t * ahead + l * across * t * spread;
            const double y = view.ey + t * aheadY + l * acrossY * t * spread;
            const double h =
                CalcElevation(scene, static_cast<float>(x), static_cast<float>(y), false);
            const auto p = Project(view, x, y, h);
            // A skipped sample does not reset the ScanLine, so the next segment bridges across it.
            if (!p || !Finite(*p)) continue;
            line.Add(*p, OutsideTerrain(scene, x, y) ? scene.SkyColour : colour);
        }
    }
    ui.HideProgress();
}

} // namespace arbolith
