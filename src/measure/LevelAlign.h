#pragma once

#include <optional>

#include "measure/CurveDistance.h"
#include "measure/GridCurve.h"

namespace measure {

// The correction range every comparison with a target is made over: by default 40 Hz .. 10 kHz.
struct CorrectionRange {
    double lowHz = 40.0;
    double highHz = 10000.0;

    GridSpan Span() const { return GridSpan::Between(lowHz, highHz); }
};

// The level to add to curve so that its mean over the span, at the points valid in both, equals the
// reference's; nothing when they share no point there.
std::optional<double> AlignmentOffset(const GridCurve& curve, const GridCurve& reference, GridSpan span);

// The curve moved by offset dB.
GridCurve Shifted(GridCurve curve, double offset);

// The curve plus a response (dB at the grid points) where the curve is valid.
GridCurve Plus(GridCurve curve, const dsp::Response& response);

// How far a curve lies from the reference over the span once aligned to it: root mean square and
// largest difference at the points valid in both. Zero when they share no point.
Distance AlignedDeviation(const GridCurve& curve, const GridCurve& reference, GridSpan span);

}  // namespace measure
