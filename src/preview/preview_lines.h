#pragma once
// The line preview's four drawing modes. Each produces the picture as lists of polylines and
// points in window units (see preview_view.h), in the order they are painted, so the window
// only has to draw them.

#include "core/scene_state.h"
#include "preview/preview_view.h"

#include <optional>
#include <vector>

namespace arbolith {

class Ui;

enum class PreviewResolution { LoRes, MedRes, HighRes, VHigh };
enum class PreviewViewType { Grid1, Grid2, Dots, Colours };

struct Preview3DOptions {
    PreviewResolution Resolution = PreviewResolution::HighRes;
    PreviewViewType ViewType = PreviewViewType::Grid2;
    PreviewViewChoice View = PreviewViewChoice::Standard;
};

// Grid step e, lateral scan step d and depth step c of a resolution, and its pen width (none:
// the width is left as it was).
struct PreviewSteps {
    int GridStep = 4;
    double ScanStep = 0.05;
    double DepthStep = 0.003;
    std::optional<int> PenWidth;
};
PreviewSteps StepsFor(PreviewResolution resolution);

struct PreviewPolyline {
    Colour LineColour = 0;
    int Width = 1;
    std::vector<PreviewPoint> Points; // at least two
};

struct PreviewPicture {
    Colour Background = 0;
    std::vector<PreviewPolyline> Lines; // painted in order: later lines cover earlier ones
    std::vector<PreviewPoint> Dots;
    Colour DotColour = 0;
    int DotWidth = 1;
};

// A projected point farther out than this (in window units) breaks a grid line.
constexpr double kPreviewLimit = 800;

// Draws the view chosen in options. The Colours mode reports its progress through ui.
PreviewPicture DrawPreview3D(const SceneState& scene, const Preview3DOptions& options,
                             const PreviewView& view, Ui& ui);

} // namespace arbolith
