#pragma once

#include "dsp/GridTrig.h"

namespace dsp {

// ln(x) at every grid point for positive normal x, within about one unit in the last place:
// the reduction and polynomial of the classic fdlibm logarithm, written branch-free over the whole
// array so the compiler vectorises it. Other inputs give unspecified results.
// The result is multiplied by scale (10 / ln 10 gives decibels of a power ratio).
void LogGrid(const Response& x, double scale, Response& out);

}  // namespace dsp
