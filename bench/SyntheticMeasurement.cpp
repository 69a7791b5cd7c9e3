/*
 * Builds a case from one seeded engine in a fixed order: the band count, then bands that are
 * redrawn until their model curves fit under the boost limit, then one ripple draw per grid point.
 * Because every draw comes from the same engine, changing any draw shifts everything drawn after
 * it.
 */
#include "SyntheticMeasurement.h"

#include <algorithm>
#include <random>

#include "dsp/FilterDesign.h"

namespace {

class Draw {
public:
    explicit Draw(std::uint32_t seed) : engine_(seed) {}
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(engine_()) / 4294967296.0; }
    // The range is inclusive: Between(-100, 60) yields one of 161 values.
    int Between(int lo, int hi) { return lo + static_cast<int>(Unit() * (hi - lo + 1)); }

private:
    std::mt19937 engine_;
};

}  // namespace

SyntheticCase MakeSyntheticCase(std::uint32_t seed, measure::BuiltInTarget target,
                                const SyntheticShape& shape) {
    Draw draw(seed);
    SyntheticCase c;
    c.target = measure::BuiltInTargetCurve(target);
    const int lowIndex = dsp::NearestGridPoint(50.0);
    const int highIndex = dsp::NearestGridPoint(8000.0);
    const int count = draw.Between(shape.minBands, shape.maxBands);
    dsp::Response sum{};
    while (static_cast<int>(c.answer.size()) < count) {
        measure::BandSetting b;
        int index = draw.Between(lowIndex, highIndex);
        // Moves upward past grid points whose frequency is 0.
        while (measure::GridPointFrequency(index) == 0) {
            ++index;
        }
        b.frequency = measure::GridPointFrequency(index);
        b.bandwidthCode = draw.Between(20, 195);
        int gain = draw.Between(-100, 60);
        // Pushes gains near zero outward: -9 becomes -19, and 0 becomes 10.
        if (gain > -10 && gain < 10) {
            gain = gain < 0 ? gain - 10 : gain + 10;
        }
        b.gainCode = kGainCodeZero + gain;
        const dsp::Response curve = measure::ModelCurve(b);
        bool fits = true;
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            // A rejected band uses up draws but adds nothing, so a tight limit can make this loop
            // run for a long time.
            fits = fits && sum[i] + curve[i] <= shape.maxBoostDb;
        }
        if (!fits) {
            continue;  // the exact answer must respect the boost limit
        }
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            sum[i] += curve[i];
        }
        c.answer.push_back(b);
    }
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        c.measurement.hz.push_back(kFrequencyGrid[i]);
        c.measurement.db.push_back(c.target.db[i] - sum[i] + shape.rippleDb * (2.0 * draw.Unit() - 1.0));
    }
    return c;
}
