#include "placement/image_map.h"

#include "placement/pick_random.h"
#include "placement/rounding.h"
#include "placement/shapes.h"

#include <algorithm>

namespace arbolith {

namespace {

struct MarkedSet {
    std::size_t index; // 0-based
    Colour marker;
    float density;
};

} // namespace

RunOutcome ProcessImageMap(SceneState& scene, const ImageMapPicture& picture, Ui& ui) {
    scene.ImageMapPoints.assign(scene.Objects.size(), ImageMapPointList{});
    std::vector<MarkedSet> sets;
    for (std::size_t s = 0; s < scene.Objects.size(); ++s) {
        const SceneObject& set = scene.Objects[s];
        if (set.Shape == ObjectShape::ImageMap) sets.push_back({s, set.MarkerColour, set.Density});
    }

    ui.ShowProgress(0, "Processing Image Map...", true);
    PickRandom(scene, 210475);
    ProgressThrottle throttle;
    const int columns = scene.TerrainPointsX;
    const int rows = scene.TerrainPointsY;
    RunOutcome outcome;
    for (int i = 0; i < columns; ++i) {
        const int percent = i * 100 / columns;
        if (throttle.ShouldUpdate(percent)) ui.ShowProgress(percent, "", true);
        for (int j = 0; j < rows; ++j) {
            const int row = rows - j - 1;
            // The terrain's last row and column lie outside the picture and match no set.
            if (!ImageMapPicture::Contains(i, row)) continue;
            const Colour colour = picture.at(i, row);
            if (colour == kUnpainted) continue;
            for (const MarkedSet& m : sets) {
                if (m.marker != colour) continue;
                auto& points = scene.ImageMapPoints[m.index].Points;
                const float x = static_cast<float>(i) + 0.5f;
                // Row r shows terrain point y = 256 - r; its copies go to the centre of the cell
                // just below that point, so the picture's 256 rows cover the terrain's 256 cells
                // and none lands beyond the terrain's edge.
                const float y = static_cast<float>(j) - 0.5f;
                if (m.density >= 1) {
                    points.insert(points.end(), static_cast<std::size_t>(RoundedCount(m.density)),
                                  {x, y});
                } else if (PickRandom(scene, 0) < m.density) {
                    points.emplace_back(x, y);
                }
            }
        }
        if (ui.CancelRequested()) {
            outcome.Status = RunStatus::Cancelled;
            break;
        }
    }
    ui.HideProgress();
    return outcome;
}

ImageMapCopies CountImageMapCopies(const SceneState& scene, const ImageMapPicture& picture,
                                   const SceneObject& set) {
    ImageMapCopies result;
    // Placement reads the painting only once the map was loaded or touched.
    if (set.Shape != ObjectShape::ImageMap || !IsSet(scene.SurfaceMapLoaded)) return result;
    if (set.MarkerColour == kUnpainted) return result;
    // The cells ProcessImageMap walks: terrain columns and rows that the picture covers.
    const int columns =
        std::clamp(static_cast<int>(scene.TerrainPointsX), 0, ImageMapPicture::kWidth);
    const int rows =
        std::clamp(static_cast<int>(scene.TerrainPointsY), 0, ImageMapPicture::kHeight);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (picture.at(column, row) == set.MarkerColour) ++result.PaintedCells;
        }
    }
    if (set.Density >= 1) {
        result.Copies = result.PaintedCells * RoundedCount(set.Density);
    } else if (set.Density > 0) {
        result.Copies = RoundedCount(static_cast<double>(result.PaintedCells) * set.Density);
        result.Approximate = true;
    }
    return result;
}

} // namespace arbolith
