#include "core/window_layout.h"

#include <algorithm>
#include <set>
#include <utility>

namespace arbolith {

namespace {

// The height free below (x, y) for a window of the given width, up to the area's bottom.
int FreeHeightBelow(int x, int y, int width, int areaHeight,
                    const std::vector<LayoutRect>& occupied) {
    int limit = areaHeight;
    const LayoutRect column{x, y, width, areaHeight - y};
    for (const LayoutRect& r : occupied) {
        if (!r.Intersects(column)) continue;
        if (r.y <= y) return 0; // the corner itself is covered
        limit = std::min(limit, r.y);
    }
    return limit - y;
}

} // namespace

LayoutRect FreePlace(const WindowSize& size, int areaWidth, int areaHeight,
                     const std::vector<LayoutRect>& occupied, int cascadeStep) {
    // A free place, if any, can always be moved up and left until it touches the area's edge or
    // another window, so the corners formed by those edges are the only candidates.
    std::set<int> xs{0}, ys{0};
    for (const LayoutRect& r : occupied) {
        xs.insert(r.Right());
        ys.insert(r.Bottom());
    }
    const int minHeight = std::min(size.height, std::max(1, size.minHeight));
    for (const bool shortened : {false, true}) {
        for (int y : ys) {
            for (int x : xs) {
                if (x + size.width > areaWidth) continue;
                const int free = FreeHeightBelow(x, y, size.width, areaHeight, occupied);
                const int height = std::min(size.height, free);
                if (height >= (shortened ? minHeight : size.height)) {
                    return {x, y, size.width, height};
                }
            }
        }
    }
    const int offset = cascadeStep * static_cast<int>(occupied.size());
    return PulledInside({offset, offset, size.width, size.height}, areaWidth, areaHeight);
}

std::vector<LayoutRect> DefaultLayout(const std::vector<WindowSize>& sizes, int areaWidth,
                                      int areaHeight) {
    std::vector<LayoutRect> placed;
    placed.reserve(sizes.size());
    for (const WindowSize& size : sizes) {
        placed.push_back(FreePlace(size, areaWidth, areaHeight, placed));
    }
    return placed;
}

std::vector<LayoutRect> TiledLayout(const std::vector<WindowSize>& leastSizes, int areaWidth,
                                    int areaHeight) {
    std::vector<LayoutRect> tiles;
    const int count = static_cast<int>(leastSizes.size());
    if (count == 0) return tiles;
    int columns = 1;
    while (columns * columns < count) ++columns;
    const int rows = (count + columns - 1) / columns;
    tiles.reserve(leastSizes.size());
    for (int i = 0; i < count; ++i) {
        const int column = i % columns, row = i / columns;
        // Cell edges from the grid lines, so the cells fill the area exactly.
        const int left = areaWidth * column / columns, right = areaWidth * (column + 1) / columns;
        const int top = areaHeight * row / rows, bottom = areaHeight * (row + 1) / rows;
        const WindowSize& least = leastSizes[static_cast<std::size_t>(i)];
        const int width = std::min(areaWidth, std::max(right - left, least.width));
        const int height = std::min(areaHeight, std::max(bottom - top, least.height));
        tiles.push_back(PulledInside({left, top, width, height}, areaWidth, areaHeight));
    }
    return tiles;
}

LayoutRect PulledInside(const LayoutRect& rect, int areaWidth, int areaHeight) {
    LayoutRect inside = rect;
    inside.x = std::max(0, std::min(rect.x, areaWidth - rect.width));
    inside.y = std::max(0, std::min(rect.y, areaHeight - rect.height));
    return inside;
}

} // namespace arbolith
