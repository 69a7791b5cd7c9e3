#pragma once

#include "dsp/Biquad.h"
#include "dsp/FilterParams.h"

namespace dsp {

// The sections a filter is drawn with. An empty cascade draws flat (0 dB everywhere): a bypassed
// or flat band, a crossover at the edge of the band or switched off, a zero-gain shelf, and the
// parameter combinations no setter produces (unknown kind, family, shelf slope or row).
Cascade DesignFilter(const FilterParams& p);

// The single designs, for tools and tests; DesignFilter chooses among them.
Cascade DesignPeaking(int frequency, double gain, double bandwidth);
// The peaking design at exactly f0 Hz, without snapping to the grid: DesignPeaking's formulas as a
// smooth function of the frequency, for fitting bands before they are snapped to the unit's values.
Cascade DesignPeakingAt(double f0, double gain, double bandwidth);
Cascade DesignShelf(int kind, int frequency, double gain, int slope);
Cascade DesignCrossover(int kind, int frequency, int family, int slope, bool altSlopeList);

// The design row of a crossover slope: the short slope list labels slope 1 "18dB/Oct" but draws it
// with the 24 dB/Oct row. Returns -1 for a slope with no row (off or out of range).
int CrossoverRow(int slope, bool altSlopeList);

// The grid point a peaking band is designed at: nearest grid frequency, a tie taking the upper point.
int NearestGridPoint(double hz);

}  // namespace dsp
