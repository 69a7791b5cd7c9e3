/*
 * Turns a BandSetting into the model's filter parameters and curve. It also maps each grid point
 * to the whole-hertz frequency that reaches it; GridPointFrequency builds that table once, on
 * first use, and GridNeighbours walks it.
 */
#include "measure/BandSetting.h"

#include <array>
#include <cmath>

#include "dsp/FilterDesign.h"
#include "dsp/ResponseEval.h"

namespace measure {
namespace {

std::array<int, kGridPoints> MakeGridPointFrequencies() {
    std::array<int, kGridPoints> table{};
    for (int hz = kMinFrequency; hz <= kMaxFrequency; ++hz) {
        const auto i = static_cast<std::size_t>(dsp::NearestGridPoint(hz));
        // Of the frequencies designed at a point, the one nearest to it.
        if (table[i] == 0 || std::fabs(hz - kFrequencyGrid[i]) < std::fabs(table[i] - kFrequencyGrid[i])) {
            table[i] = hz;
        }
    }
    return table;
}

}  // namespace

dsp::FilterParams BandSetting::Params() const {
    dsp::FilterParams p;
    p.kind = kind;
    p.frequency = frequency;
    p.gain = GainDb();
    p.flat = IsFlat();
    p.bandwidth = BandwidthFromCode(bandwidthCode);
    p.slope = slope;
    return p;
}

dsp::Response ModelCurve(const BandSetting& band) {
    dsp::Response out{};
    dsp::EvaluateCascade(dsp::DesignFilter(band.Params()), out);
    return out;
}

int GridPointFrequency(int gridIndex) {
    static const std::array<int, kGridPoints> table = MakeGridPointFrequencies();
    if (gridIndex < 0 || gridIndex >= static_cast<int>(kGridPoints)) {
        return 0;
    }
    return table[static_cast<std::size_t>(gridIndex)];
}

std::vector<BandSetting> GridNeighbours(const BandSetting& band) {
    std::vector<BandSetting> out;
    const int index = dsp::NearestGridPoint(band.frequency);
    for (int step : {-1, 1}) {
        // Walks outward in each direction past points that read 0 and takes the first reachable
        // one, so at either end of the grid that side adds nothing.
        for (int i = index + step; i >= 0 && i < static_cast<int>(kGridPoints); i += step) {
            if (GridPointFrequency(i) != 0) {
                BandSetting n = band;
                n.frequency = GridPointFrequency(i);
                out.push_back(n);
                break;
            }
        }
    }
    return out;
}

}  // namespace measure
