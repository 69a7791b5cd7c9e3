#pragma once

#include <cstdint>
#include <vector>

#include "measure/AutoEq.h"
#include "measure/TargetCurve.h"

// Auto-EQ cases with a known answer: a measurement made of the target minus a few bands the unit can
// hold exactly, plus a small ripple. The benchmarks fit many of them; the tests a few fixed ones.
struct SyntheticCase {
    std::vector<measure::BandSetting> answer;  // the bands taken away
    measure::MeasuredCurve measurement;        // at the grid frequencies
    measure::GridCurve target;
};

// How a case is drawn.
struct SyntheticShape {
    int minBands = 6;
    int maxBands = 10;
    double maxBoostDb = 6.0;
    double rippleDb = 0.3;
};

// The same seed always gives the same case (the generator is std::mt19937, mapped by hand so no
// library distribution enters). Bands: count in minBands..maxBands, centres 50 Hz..8 kHz on reachable grid
// points, 0.25..2 octaves, -10..+6 dB and never within 1 dB of 0, the sum of the taken-away bands
// never above maxBoostDb, so the exact answer respects the boost limit. Ripple: uniform within
// +-rippleDb at every point.
SyntheticCase MakeSyntheticCase(std::uint32_t seed, measure::BuiltInTarget target,
                                const SyntheticShape& shape = {});
