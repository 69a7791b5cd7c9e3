#pragma once

#include <cstddef>

#include "dsp/GridTrig.h"

namespace measure {

// The grid points from first to last, both included.
struct GridSpan {
    std::size_t first = 0;
    std::size_t last = kGridPoints - 1;

    // The grid points between two frequencies (Hz), both included.
    static GridSpan Between(double lowHz, double highHz);
    std::size_t Size() const { return last >= first ? last - first + 1 : 0; }
};

// How far apart two curves are over a span: root mean square and largest difference, in dB.
struct Distance {
    double rms = 0.0;
    double max = 0.0;
};

Distance CurveDistance(const dsp::Response& a, const dsp::Response& b, GridSpan span);

// The span imported filters are compared over: 25 Hz .. 16 kHz.
GridSpan ImportSpan();

}  // namespace measure
