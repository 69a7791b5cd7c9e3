#pragma once

#include <array>

#include "dsp/GridTrig.h"
#include "measure/Measurement.h"

namespace measure {

// A curve at the 241 grid frequencies; points the source does not cover are not valid.
struct GridCurve {
    dsp::Response db{};
    std::array<bool, kGridPoints> valid{};

    bool Any() const;
    // 0 dB everywhere, every point valid.
    static GridCurve Flat();
};

// Fractions of an octave for smoothing; 0 means none.
inline constexpr int kSmoothingNone = 0;

// The curve at the grid frequencies, averaged over a window 1/fraction octave wide around each
// point (the straight lines between the file's points integrated over log frequency, so dense and
// sparse files weigh alike), or read off those lines when fraction is 0. Grid points outside the
// file's first and last frequencies are not valid.
GridCurve ResampleToGrid(const MeasuredCurve& curve, int fraction);

}  // namespace measure
