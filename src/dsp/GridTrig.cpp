/*
 * Fills cos and sin at every grid frequency once, in a static built on the first Get().
 */
#include "dsp/GridTrig.h"

#include <cmath>

namespace dsp {

GridTrig::GridTrig() {
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        const double w = Omega(kFrequencyGrid[i]);
        cos_[i] = std::cos(w);
        sin_[i] = std::sin(w);
    }
}

const GridTrig& GridTrig::Get() {
    static const GridTrig trig;
    return trig;
}

}  // namespace dsp
