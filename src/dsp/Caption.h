#pragma once

#include <string>

#include "dsp/FilterParams.h"

namespace dsp {

// The one-line caption the graph shows for a filter, e.g. "G:3.0-F:1000-Q:1.414".
std::string GetCaption(const FilterParams& p);

// The bandwidth code of a bandwidth in octaves: trunc((N - 0.05) / 0.01 + 0.05).
int BandwidthCode(double octaves);

// Q of a bandwidth code: 2^(N/2) / (2^N - 1) with N = 0.05 + 0.01 x code; codes are held to 0..295.
double QForBandwidthCode(int code);

}  // namespace dsp
