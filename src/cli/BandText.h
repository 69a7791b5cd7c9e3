#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "measure/BandSetting.h"
#include "measure/CurveDistance.h"

// How dsptool prints a band: "PEQ 1000 Hz -3.5 dB, bandwidth 0.40 oct (Q 3.535)" or
// "Lo_Shf 100 Hz +3.0 dB, 12dB/Oct", in the program's own vocabulary.
std::string DescribeBand(const measure::BandSetting& band);
nlohmann::ordered_json BandJson(const measure::BandSetting& band);

// "0.42 dB RMS, 1.10 dB at worst"
std::string DescribeDistance(const measure::Distance& d);
nlohmann::ordered_json DistanceJson(const measure::Distance& d);
