/*
 * Fills non-finite heights in a raster by growing inwards from known points in breadth-first
 * rings. A state array marks each point as hole, queued or known. The first ring is every hole
 * with a known 8-neighbour, and each later ring is the holes next to the ring just filled. Each
 * ring point gets the mean of its known neighbours, and all values in a ring are computed before
 * any point is marked known.
 */
#include "terrain/nodata_fill.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace arbolith {

namespace {

// Each point moves from hole to queued to known at most once; the queued state keeps a point out
// of two rings.
enum : std::uint8_t { kHole = 0, kQueued = 1, kKnown = 2 };

// Calls f for each in-bounds 8-neighbour of (x, y), skipping the point itself: a corner has 3
// neighbours and an edge point 5.
template <typename F> void ForNeighbours(const ElevationRaster& r, int x, int y, F&& f) {
    for (int dy = -1; dy <= 1; ++dy) {
        const int ny = y + dy;
        if (ny < 0 || ny >= r.Height) continue;
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            if ((dx == 0 && dy == 0) || nx < 0 || nx >= r.Width) continue;
            f(nx, ny);
        }
    }
}

} // namespace

bool FillNoData(ElevationRaster& raster) {
    const std::size_t count = raster.Heights.size();
    std::size_t holes = 0;
    for (const float h : raster.Heights) holes += std::isfinite(h) ? 0 : 1;
    if (holes == 0) return true; // the usual case: no bookkeeping at all
    if (holes == count) return false;
    std::vector<std::uint8_t> state(count, kKnown);
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(raster.Heights[i])) state[i] = kHole;
    }

    // The first ring: holes touching known points.
    std::vector<std::size_t> ring;
    for (int y = 0; y < raster.Height; ++y) {
        for (int x = 0; x < raster.Width; ++x) {
            const std::size_t i = raster.Index(x, y);
            if (state[i] != kHole) continue;
            bool touches = false;
            ForNeighbours(raster, x, y, [&](int nx, int ny) {
                touches = touches || state[raster.Index(nx, ny)] == kKnown;
            });
            if (touches) {
                state[i] = kQueued;
                ring.push_back(i);
            }
        }
    }
    std::vector<float> values;
    std::vector<std::size_t> next;
    // Every queued point has a known neighbour by the time its ring is processed, so known is
    // never 0 in the mean. Points in the first ring pass the check above, and points in later
    // rings border a ring that has just been marked known.
    while (!ring.empty()) {
        // Values first, then mark the ring known, so the order within a ring does not matter.
        values.clear();
        for (const std::size_t i : ring) {
            const int x = static_cast<int>(i % static_cast<std::size_t>(raster.Width));
            const int y = static_cast<int>(i / static_cast<std::size_t>(raster.Width));
            double sum = 0;
            int known = 0;
            ForNeighbours(raster, x, y, [&](int nx, int ny) {
                const std::size_t n = raster.Index(nx, ny);
                if (state[n] != kKnown) return;
                sum += raster.Heights[n];
                ++known;
            });
            // For example, a hole whose known neighbours are 10, 12 and 14 gets 12.
            values.push_back(static_cast<float>(sum / known));
        }
        next.clear();
        for (std::size_t k = 0; k < ring.size(); ++k) {
            raster.Heights[ring[k]] = values[k];
            state[ring[k]] = kKnown;
        }
        // Holes touching the just-filled ring form the next ring. Marking them queued here stops a
        // hole shared by two ring points from being added twice.
        for (const std::size_t i : ring) {
            const int x = static_cast<int>(i % static_cast<std::size_t>(raster.Width));
            const int y = static_cast<int>(i / static_cast<std::size_t>(raster.Width));
            ForNeighbours(raster, x, y, [&](int nx, int ny) {
                const std::size_t n = raster.Index(nx, ny);
                if (state[n] != kHole) return;
                state[n] = kQueued;
                next.push_back(n);
            });
        }
        std::swap(ring, next);
    }
    // At least one point is known and the 8-neighbour rings spread across the whole grid, so every
    // hole has been filled by here.
    return true;
}

} // namespace arbolith
