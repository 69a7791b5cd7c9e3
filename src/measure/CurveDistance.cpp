/*
 * Measures how far two grid curves differ over a span of grid points, and maps a frequency range
 * to such a span.
 */
#include "measure/CurveDistance.h"

#include <algorithm>
#include <cmath>

namespace measure {

GridSpan GridSpan::Between(double lowHz, double highHz) {
    GridSpan span;
    // first is the first grid point at or above lowHz, and last is the last one at or below
    // highHz. The grid must be sorted ascending for these searches.
    const auto low = std::lower_bound(kFrequencyGrid.begin(), kFrequencyGrid.end(), lowHz);
    const auto high = std::upper_bound(kFrequencyGrid.begin(), kFrequencyGrid.end(), highHz);
    span.first = static_cast<std::size_t>(low - kFrequencyGrid.begin());
    span.last =
        high == kFrequencyGrid.begin() ? 0 : static_cast<std::size_t>(high - kFrequencyGrid.begin()) - 1;
    if (span.first > span.last) {
        span.first = span.last + 1;  // empty
    }
    return span;
}

Distance CurveDistance(const dsp::Response& a, const dsp::Response& b, GridSpan span) {
    Distance d;
    // An empty span returns rms and max of 0 rather than dividing by zero.
    if (span.Size() == 0) {
        return d;
    }
    double sum = 0.0;
    for (std::size_t i = span.first; i <= span.last; ++i) {
        const double diff = a[i] - b[i];
        sum += diff * diff;
        d.max = std::max(d.max, std::fabs(diff));
    }
    d.rms = std::sqrt(sum / static_cast<double>(span.Size()));
    return d;
}

GridSpan ImportSpan() {
    static const GridSpan span = GridSpan::Between(25.0, 16000.0);
    return span;
}

}  // namespace measure
