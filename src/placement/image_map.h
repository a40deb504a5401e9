#pragma once
// The placement image map: a 256 x 256 picture painted in the marker colours of Image Map sets.
// It holds the paint only; the terrain's shading under it is drawn for the eye and never read
// as paint, so no shade can ever pass for a marker colour.

#include "core/run_outcome.h"
#include "core/scene_state.h"
#include "core/ui.h"

#include <cstdint>
#include <vector>

namespace arbolith {

// A pixel nobody painted: outside every 24-bit colour, so it matches no marker.
inline constexpr Colour kUnpainted = -1;

struct ImageMapPicture {
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 256;

    // Row-major from the top row; colours 0x00BBGGRR. Starts unpainted.
    std::vector<Colour> Pixels = std::vector<Colour>(kWidth * kHeight, kUnpainted);

    static bool Contains(int column, int row) {
        return column >= 0 && column < kWidth && row >= 0 && row < kHeight;
    }
    Colour at(int column, int row) const { return Pixels[Index(column, row)]; }
    void set(int column, int row, Colour colour) { Pixels[Index(column, row)] = colour; }

  private:
    static std::size_t Index(int column, int row) {
        return static_cast<std::size_t>(row) * kWidth + static_cast<std::size_t>(column);
    }
};

// Rebuilds ImageMapPoints: every pixel (column i, row r) that holds a set's marker colour gives
// that set candidate points at the centre of terrain cell (i, 255 - r), i.e. at
// (i + 0.5, TerrainPointsY - 1 - r - 0.5): one cell per pixel, all on the terrain. Draws from
// the chain after reseeding it with 210475. Cancelled when the user aborted (the points are then
// incomplete).
RunOutcome ProcessImageMap(SceneState& scene, const ImageMapPicture& picture, Ui& ui);

// What ProcessImageMap will give an Image Map set before it runs: the painted cells of the
// set's marker colour that lie on the terrain, and the candidate points they make (Number of
// Copies is per painted cell). Below one copy per cell the points are a random share, so the
// total is then only the expected count. Copies the altitude, slope or water rules turn down
// are not taken off.
struct ImageMapCopies {
    std::int64_t PaintedCells = 0;
    std::int64_t Copies = 0;
    bool Approximate = false;
};
ImageMapCopies CountImageMapCopies(const SceneState& scene, const ImageMapPicture& picture,
                                   const SceneObject& set);

} // namespace arbolith
