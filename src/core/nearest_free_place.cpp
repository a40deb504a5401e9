#include "core/nearest_free_place.h"

#include <algorithm>
#include <cstdint>

namespace arbolith {

std::optional<LayoutRect> NearestFreePlace(const LayoutRect& rect, int areaWidth, int areaHeight,
                                           const std::vector<LayoutRect>& occupied) {
    // A nearest free place always has each coordinate either unchanged, at an edge of the
    // area, or against an edge of an occupied rectangle: those are the only candidates.
    std::vector<int> xs{rect.x, 0, areaWidth - rect.width};
    std::vector<int> ys{rect.y, 0, areaHeight - rect.height};
    for (const LayoutRect& o : occupied) {
        xs.push_back(o.Right());
        xs.push_back(o.x - rect.width);
        ys.push_back(o.Bottom());
        ys.push_back(o.y - rect.height);
    }
    std::optional<LayoutRect> best;
    std::int64_t bestDistance = 0;
    for (const int x : xs) {
        if (x < 0 || x + rect.width > areaWidth) continue;
        for (const int y : ys) {
            if (y < 0 || y + rect.height > areaHeight) continue;
            const LayoutRect place{x, y, rect.width, rect.height};
            const bool clear =
                std::none_of(occupied.begin(), occupied.end(),
                             [&](const LayoutRect& o) { return o.Intersects(place); });
            if (!clear) continue;
            const std::int64_t dx = x - rect.x, dy = y - rect.y;
            const std::int64_t distance = dx * dx + dy * dy;
            if (!best || distance < bestDistance) {
                best = place;
                bestDistance = distance;
            }
        }
    }
    return best;
}

} // namespace arbolith
