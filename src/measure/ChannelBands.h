#pragma once

#include <optional>
#include <span>
#include <vector>

#include "dsp/GridTrig.h"
#include "measure/BandSetting.h"
#include "measure/MeasureError.h"

class CKTV_OutData;

namespace measure {

// The bands of an output channel that the panel shows and tools may fill: 31, or 15 on channels 6
// and 7.
int UsableBands(int channel);

// The channel's first count bands as the unit holds them (a band that is off reads flat).
std::vector<BandSetting> ReadBands(const CKTV_OutData& output, int count);

// Gives bands 0.. the listed settings through the band setters, makes every further band up to
// count flat, then lets the channel's link group follow, as a band edit in the panel does.
void WriteBands(CKTV_OutData& output, std::span<const BandSetting> bands, int count);

// The channel's response apart from its first count bands: its crossovers and any further bands.
dsp::Response ResponseWithoutBands(const CKTV_OutData& output, int count);

// Refuses a channel whose bands cannot take arbitrary frequencies and widths (graphic EQ mode).
std::optional<MeasureError> CheckParametric(const CKTV_OutData& output, int channel);

}  // namespace measure
