#pragma once
// Where windows go when the user has not placed them: each takes the free place nearest the
// top-left corner of the work area, in a fixed order of importance, so the windows a new user
// needs first never cover each other. Plain geometry, in pixels.

#include <vector>

namespace arbolith {

struct LayoutRect {
    int x = 0, y = 0, width = 0, height = 0;
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    bool Intersects(const LayoutRect& other) const {
        return x < other.Right() && other.x < Right() && y < other.Bottom() && other.y < Bottom();
    }
    bool operator==(const LayoutRect&) const = default;
};

// A window's size, and the least height it can be shortened to (its own height when it cannot).
struct WindowSize {
    int width = 0, height = 0, minHeight = 0;
};

// The top-left-most place for the window inside an area of areaWidth x areaHeight that covers
// none of the occupied rectangles (rows first, then columns); a place at its full height wins
// over one where it must be shortened (never below minHeight). Without any place the window
// cascades from the top-left corner by `cascadeStep` per window already occupying the area,
// kept inside the area as far as its size allows.
LayoutRect FreePlace(const WindowSize& size, int areaWidth, int areaHeight,
                     const std::vector<LayoutRect>& occupied, int cascadeStep = 28);

// Places the windows one after the other, each in the free place left by the ones before it.
std::vector<LayoutRect> DefaultLayout(const std::vector<WindowSize>& sizes, int areaWidth,
                                      int areaHeight);

// Window > Tile (each window's least width and height given): the area split into a grid of nearly square cells (columns first), one window
// per cell in the given order. A window that cannot shrink to its cell keeps its least size
// (never more than the area) and is kept inside the area, even if it then covers a neighbour:
// tiling never asks for a larger area.
std::vector<LayoutRect> TiledLayout(const std::vector<WindowSize>& leastSizes, int areaWidth,
                                    int areaHeight);

// A rectangle moved the least so that it lies inside the area (its top-left corner first when
// it is larger than the area), for positions saved on a larger screen.
LayoutRect PulledInside(const LayoutRect& rect, int areaWidth, int areaHeight);

} // namespace arbolith
