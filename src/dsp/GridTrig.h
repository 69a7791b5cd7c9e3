#pragma once

#include <array>

#include "dsp/DspDefine.h"
#include "dsp/FilterVocabulary.h"

namespace dsp {

// One value per frequency of the display grid, index-aligned with kFrequencyGrid.
using Response = std::array<double, kGridPoints>;

// cos w and sin w at every grid frequency. They never change, so every evaluation shares them.
class GridTrig {
public:
    static const GridTrig& Get();

    // The evaluation's angular frequency of a frequency in Hz.
    static double Omega(double hz) { return kEvalTwoPi * hz / kSampleRate; }

    const Response& Cos() const { return cos_; }
    const Response& Sin() const { return sin_; }

private:
    GridTrig();

    Response cos_{};
    Response sin_{};
};

}  // namespace dsp
