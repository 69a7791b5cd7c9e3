/*
 * Levels one grid curve against another. The offset is the mean difference at the points valid in
 * both within a span, and the deviation measures what remains once that offset is applied. Shifted
 * and Plus change the level of every point and leave the valid flags as they were.
 */
#include "measure/LevelAlign.h"

#include <algorithm>
#include <cmath>

namespace measure {

std::optional<double> AlignmentOffset(const GridCurve& curve, const GridCurve& reference, GridSpan span) {
    double sum = 0.0;
    int count = 0;
    // The i < kGridPoints bound keeps a span whose last index lies past the grid from reading
    // beyond the arrays.
    for (std::size_t i = span.first; i <= span.last && i < kGridPoints; ++i) {
        if (curve.valid[i] && reference.valid[i]) {
            sum += reference.db[i] - curve.db[i];
            ++count;
        }
    }
    if (count == 0) {
        return std::nullopt;
    }
    return sum / count;
}

GridCurve Shifted(GridCurve curve, double offset) {
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        curve.db[i] += offset;
    }
    return curve;
}

GridCurve Plus(GridCurve curve, const dsp::Response& response) {
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        curve.db[i] += response[i];
    }
    return curve;
}

Distance AlignedDeviation(const GridCurve& curve, const GridCurve& reference, GridSpan span) {
    Distance d;
    const std::optional<double> offset = AlignmentOffset(curve, reference, span);
    if (!offset) {
        return d;
    }
    double sum = 0.0;
    int count = 0;
    for (std::size_t i = span.first; i <= span.last && i < kGridPoints; ++i) {
        if (curve.valid[i] && reference.valid[i]) {
            const double diff = curve.db[i] + *offset - reference.db[i];
            sum += diff * diff;
            d.max = std::max(d.max, std::fabs(diff));
            ++count;
        }
    }
    // count is at least 1 here, because AlignmentOffset returns a value only after finding a
    // shared valid point in the same span.
    d.rms = std::sqrt(sum / count);
    return d;
}

}  // namespace measure
