/*
 * Resamples an elevation raster one axis at a time. Weights builds, for one axis, the source
 * indices and normalised weights of each target point; ResampleRaster applies the x weights to
 * every source row, then the y weights to the resulting rows. A shrinking axis takes box averages
 * of the source cells overlapping each target's span, and a growing or equal axis interpolates
 * linearly between the two nearest points. Each target point's weights sum to 1, so flat terrain
 * stays flat.
 */
#include "terrain/raster_resample.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace arbolith {

namespace {

// The source points each target point of one axis takes, with their weights, flattened.
struct AxisWeights {
    // Target j's entries run from first[j] up to first[j + 1]; the trailing entry lets the last
    // point use the same range.
    std::vector<int> first; // per target point: start in index/weight, plus one end entry
    std::vector<int> index;
    std::vector<float> weight;
};

AxisWeights Weights(int sourceN, int targetN) {
    AxisWeights w;
    // Target j sits at source position j·ratio, so the first point maps to 0 and the last to
    // sourceN - 1. For example, 5 source and 3 target points give ratio 2 and positions 0, 2, 4.
    const double ratio = static_cast<double>(sourceN - 1) / (targetN - 1);
    for (int j = 0; j < targetN; ++j) {
        w.first.push_back(static_cast<int>(w.index.size()));
        const double u = j * ratio;
        if (ratio > 1) {
            // The stretch of the source this point stands for, as cells centred on the points;
            // at the edges it narrows on both sides, so that the point stays in its middle.
            const double half = std::min({ratio / 2, u + 0.5, sourceN - 0.5 - u});
            const double lo = u - half;
            const double hi = u + half;
            // from and to bound the cells [i - 0.5, i + 0.5] that can touch [lo, hi]; zero
            // overlaps at the ends are skipped below.
            const int from = std::max(0, static_cast<int>(std::floor(lo + 0.5)));
            const int to = std::min(sourceN - 1, static_cast<int>(std::ceil(hi - 0.5)));
            double total = 0;
            const std::size_t start = w.weight.size();
            for (int i = from; i <= to; ++i) {
                const double overlap = std::min(hi, i + 0.5) - std::max(lo, i - 0.5);
                if (overlap <= 0) continue;
                w.index.push_back(i);
                w.weight.push_back(static_cast<float>(overlap));
                total += overlap;
            }
            for (std::size_t k = start; k < w.weight.size(); ++k)
                w.weight[k] = static_cast<float>(w.weight[k] / total);
        } else {
            int i = static_cast<int>(std::floor(u));
            double f = u - i;
            // When the position reaches the last source point, that point alone gets weight 1, so
            // i + 1 is never read past the end.
            if (i >= sourceN - 1) {
                i = sourceN - 1;
                f = 0;
            }
            w.index.push_back(i);
            w.weight.push_back(static_cast<float>(1 - f));
            // Only a fractional position reads a second point; for example, u = 1.25 gives 0.75 of
            // point 1 and 0.25 of point 2.
            if (f > 0) {
                w.index.push_back(i + 1);
                w.weight.push_back(static_cast<float>(f));
            }
        }
    }
    w.first.push_back(static_cast<int>(w.index.size()));
    return w;
}

} // namespace

ElevationRaster ResampleRaster(const ElevationRaster& source, int pointsX, int pointsY) {
    // At least two points per axis are needed, because the ratio divides by targetN - 1 and a
    // single-point source has no span.
    assert(source.Width >= 2 && source.Height >= 2 && pointsX >= 2 && pointsY >= 2);
    const AxisWeights wx = Weights(source.Width, pointsX);
    const AxisWeights wy = Weights(source.Height, pointsY);

    // Along x first: every source row becomes a row of pointsX values.
    std::vector<float> rows(static_cast<std::size_t>(pointsX) * source.Height);
    for (int y = 0; y < source.Height; ++y) {
        const float* in = &source.Heights[source.Index(0, y)];
        float* out = &rows[static_cast<std::size_t>(y) * pointsX];
        for (int j = 0; j < pointsX; ++j) {
            double sum = 0;
            for (int k = wx.first[j]; k < wx.first[j + 1]; ++k)
                sum += wx.weight[k] * in[wx.index[k]];
            out[j] = static_cast<float>(sum);
        }
    }

    ElevationRaster result;
    result.Width = pointsX;
    result.Height = pointsY;
    // The extent is kept, since (Width - 1)·StepX equals (pointsX - 1) times the new step. For
    // example, 101 points at 10 m resampled to 51 points give 20 m steps.
    result.StepX = source.StepX * (source.Width - 1) / (pointsX - 1);
    result.StepY = source.StepY * (source.Height - 1) / (pointsY - 1);
    result.MetresPerUnit = source.MetresPerUnit;
    result.Heights.assign(static_cast<std::size_t>(pointsX) * pointsY, 0.0f);
    // One accumulator row in double is reused for each target row, summing the weighted
    // x-resampled rows that its y weights name.
    std::vector<double> sum(static_cast<std::size_t>(pointsX));
    for (int j = 0; j < pointsY; ++j) {
        std::fill(sum.begin(), sum.end(), 0.0);
        for (int k = wy.first[j]; k < wy.first[j + 1]; ++k) {
            const float* in = &rows[static_cast<std::size_t>(wy.index[k]) * pointsX];
            const double w = wy.weight[k];
            for (int x = 0; x < pointsX; ++x) sum[x] += w * in[x];
        }
        for (int x = 0; x < pointsX; ++x) result.at(x, j) = static_cast<float>(sum[x]);
    }
    return result;
}

} // namespace arbolith
