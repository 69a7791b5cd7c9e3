#pragma once

#include "dsp/FilterVocabulary.h"

// Named constants of the response layer: filter kinds and families, the design constants of the
// unit's display filters and the graph margins every pixel position is offset by.

namespace dsp {

// Kinds, families, the "off" slope and the frequency range are shared with the model
// (dsp/FilterVocabulary.h, kKind*, kFamily*, kSlopeOff, kMinFrequency, kMaxFrequency).

// Slopes: shelves 0/1 = 6/12 dB/Oct; crossovers 0..6 = 12..48 dB/Oct.
inline constexpr int kShelfSlope6 = 0;
inline constexpr int kShelfSlope12 = 1;
inline constexpr int kCrossoverRows = 7;

// A crossover at the edge of the audio band is off.
inline constexpr int kHighPassOffHz = kMinFrequency;
inline constexpr int kLowPassOffHz = kMaxFrequency;

// Design constants. They are the unit's own and are kept exactly, including the crossover's
// angular-frequency factor and the bandwidth factor, which differ from the textbook values: the
// drawn curves must match what installers know from the unit.
inline constexpr double kSampleRate = 96000.0;
inline constexpr double kEvalTwoPi = 6.2831852;
inline constexpr double kBandRadPerHz = 6.544985e-05;
inline constexpr double kCrossoverRadPerHz = 5.544985e-05;
inline constexpr double kBandwidthFactor = 0.60314718;
inline constexpr double kZeroA0 = 1e-10;
inline constexpr int kMaxSections = 4;

// Band gain limits and Q table range.
inline constexpr double kMinGainDb = -20.0;
inline constexpr double kMaxGainDb = 20.0;
inline constexpr int kBandwidthCodes = 296;

// Graph geometry: the plot sits 35 pixels right of and 10 pixels below the control's origin.
inline constexpr int kPlotLeft = 35;
inline constexpr int kPlotTop = 10;
inline constexpr int kBandHandleSize = 16;
inline constexpr int kBandHandleHalf = 8;
inline constexpr int kWidthHandleWidth = 13;
inline constexpr int kWidthHandleHalfHeight = 6;

}  // namespace dsp
