/*
 * Checks the automatic equaliser fit end to end. Each test builds an AutoEqInput from a synthetic
 * or hand-made measurement, runs FitAutoEq through Fitted, and checks the fitted bands and the
 * before and after deviation figures. ExpectUnitValues and Sum check that the bands are ones the
 * unit can hold and that their summed model curves respect the boost limit. The last test checks
 * that settings out of range, and a measurement too narrow for the default correction range, are
 * refused with a message naming the problem.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "SyntheticMeasurement.h"
#include "dsp/FilterDesign.h"
#include "measure/AutoEq.h"

namespace {

using measure::AutoEqInput;
using measure::AutoEqResult;
using measure::AutoEqSettings;
using measure::BandSetting;
using measure::BuiltInTarget;

// Every slot of the current settings starts as a default BandSetting, so the fit has no head
// start; the band count sets how many slots the result reports, as the 15-band call below checks.
AutoEqInput InputFor(const SyntheticCase& c, int bands = 31) {
    AutoEqInput in;
    in.measurement = c.measurement;
    in.target = c.target;
    in.current.assign(static_cast<std::size_t>(bands), BandSetting{});
    return in;
}

AutoEqResult Fitted(const AutoEqInput& in, const AutoEqSettings& settings) {
    auto result = measure::FitAutoEq(in, settings);
    // An error becomes a non-fatal failure carrying the English message, and an empty result is
    // returned so the calling test keeps running.
    if (const auto* error = std::get_if<measure::MeasureError>(&result)) {
        ADD_FAILURE() << error->en;
        return {};
    }
    return std::get<AutoEqResult>(result);
}

// Adds the model curves of the given bands point by point over the kGridPoints grid; called with
// r.bands it includes the trailing unused slots too.
dsp::Response Sum(const std::vector<BandSetting>& bands) {
    dsp::Response sum{};
    for (const BandSetting& b : bands) {
        const dsp::Response c = measure::ModelCurve(b);
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            sum[i] += c[i];
        }
    }
    return sum;
}

// Every band is one the unit can hold, no band boosts more than the limit and the summed curve stays
// at or below it everywhere.
void ExpectUnitValues(const std::vector<BandSetting>& bands, double maxBoostDb) {
    for (const BandSetting& b : bands) {
        EXPECT_EQ(b.kind, kKindPeaking);
        EXPECT_GE(b.gainCode, 0);
        // The 1e-9 slack allows for the gain code to dB conversion landing a hair above the limit.
        EXPECT_LE(b.GainDb(), maxBoostDb + 1e-9);
        EXPECT_GE(b.bandwidthCode, kBandwidthCodeMin);
        EXPECT_LE(b.bandwidthCode, kBandwidthCodeMax);
        // The frequency must already sit exactly on a grid point: snapping it to the nearest point
        // and back must leave it unchanged.
        EXPECT_EQ(b.frequency, measure::GridPointFrequency(dsp::NearestGridPoint(b.frequency)));
    }
    const dsp::Response sum = Sum(bands);
    // The limit holds for the highest point of the summed curve, not just for each band, with 1e-6
    // slack for rounding in the sum.
    EXPECT_LE(*std::max_element(sum.begin(), sum.end()), maxBoostDb + 1e-6);
}

// Measurements made of the target minus 6..10 bands the unit can hold, with +-0.3 dB ripple: the
// fitted result matches the target within 0.5 dB RMS and 1.5 dB at worst over 40 Hz .. 10 kHz.
TEST(AutoEqTest, FitsSyntheticMeasurementsWithinHalfADecibel) {
    struct Case {
        std::uint32_t seed;
        BuiltInTarget target;
    };
    // Three seeds over both built-in targets; SCOPED_TRACE tags each failure with its seed.
    for (const Case& c :
         {Case{3, BuiltInTarget::Flat}, Case{8, BuiltInTarget::Car}, Case{21, BuiltInTarget::Car}}) {
        SCOPED_TRACE(c.seed);
        const SyntheticCase synthetic = MakeSyntheticCase(c.seed, c.target);
        AutoEqSettings settings;
        settings.smoothing = measure::kSmoothingNone;
        const AutoEqResult r = Fitted(InputFor(synthetic), settings);
        // The start must be clearly off (above 1 dB RMS), so meeting the after limits shows the
        // fit did the work.
        EXPECT_GT(r.before.rms, 1.0);
        EXPECT_LE(r.after.rms, 0.5);
        EXPECT_LE(r.after.max, 1.5);
        EXPECT_LE(r.bandsUsed, 31);
        // The result reports one entry per input slot (31); only the first bandsUsed are in use,
        // the rest must be flat, and the used ones must rise in frequency.
        EXPECT_EQ(r.bands.size(), 31u);
        ExpectUnitValues(std::vector<BandSetting>(r.bands.begin(), r.bands.begin() + r.bandsUsed), 6.0);
        for (std::size_t j = static_cast<std::size_t>(r.bandsUsed); j < r.bands.size(); ++j) {
            EXPECT_TRUE(r.bands[j].IsFlat());
        }
        for (int j = 1; j < r.bandsUsed; ++j) {
            EXPECT_LE(r.bands[static_cast<std::size_t>(j - 1)].frequency,
                      r.bands[static_cast<std::size_t>(j)].frequency);
        }
    }
}

TEST(AutoEqTest, TheSameInputGivesTheSameBands) {
    const SyntheticCase synthetic = MakeSyntheticCase(5, BuiltInTarget::Car);
    const AutoEqSettings settings;
    // Two fits of one input must give equal band lists, so any search inside the fit must be
    // deterministic for equal input.
    EXPECT_EQ(Fitted(InputFor(synthetic), settings).bands, Fitted(InputFor(synthetic), settings).bands);
}

// A deep narrow dip (-15 dB, a sixth of an octave) is not filled beyond the boost limit, the summed
// curve never rises above it, and the broad peak beside it is cut.
TEST(AutoEqTest, DeepDipsAreNotFilledBeyondTheBoostLimit) {
    measure::MeasuredCurve m;
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        // Each point is two Gaussians in log frequency: a -15 dB dip at 500 Hz with sigma 0.05
        // octave and a +8 dB peak at 3 kHz with sigma 0.5 octave.
        const double octavesFromDip = std::log2(kFrequencyGrid[i] / 500.0);
        const double octavesFromPeak = std::log2(kFrequencyGrid[i] / 3000.0);
        m.hz.push_back(kFrequencyGrid[i]);
        m.db.push_back(-15.0 * std::exp(-octavesFromDip * octavesFromDip / (2 * 0.05 * 0.05)) +
                       8.0 * std::exp(-octavesFromPeak * octavesFromPeak / (2 * 0.5 * 0.5)));
    }
    AutoEqInput in;
    in.measurement = m;
    in.target = measure::BuiltInTargetCurve(BuiltInTarget::Flat);
    in.current.assign(31, BandSetting{});
    // At a 0 dB limit no band may boost at all, so the dip can only be left as it is.
    for (double boost : {0.0, 3.0, 6.0}) {
        SCOPED_TRACE(boost);
        AutoEqSettings settings;
        settings.maxBoostDb = boost;
        const AutoEqResult r = Fitted(in, settings);
        ExpectUnitValues(std::vector<BandSetting>(r.bands.begin(), r.bands.begin() + r.bandsUsed), boost);
        const dsp::Response sum = Sum(r.bands);
        // The measurement is +8 dB at 3 kHz, so the bands must cut there by more than 6 dB
        // whatever the boost limit.
        EXPECT_LT(sum[dsp::NearestGridPoint(3000)], -6.0);  // the peak is cut
        EXPECT_LT(r.after.rms, r.before.rms);
    }
}

TEST(AutoEqTest, UsesNoMoreBandsThanAllowedAndKeepsTheCurrentBandsAsAStart) {
    const SyntheticCase synthetic = MakeSyntheticCase(11, BuiltInTarget::Flat);
    AutoEqSettings settings;
    settings.maxBands = 3;
    // Fifteen slots with at most three in use; the result still reports all 15.
    const AutoEqResult three = Fitted(InputFor(synthetic, 15), settings);
    EXPECT_LE(three.bandsUsed, 3);
    EXPECT_EQ(three.bands.size(), 15u);
    EXPECT_LT(three.after.rms, three.before.rms);

    // Starting from the exact answer, a kept fit stays as good as the answer itself.
    AutoEqInput in = InputFor(synthetic);
    // Copies the synthetic answer into the first slots, so the fit begins at the exact bands.
    std::copy(synthetic.answer.begin(), synthetic.answer.end(), in.current.begin());
    AutoEqSettings keep;
    keep.keep = true;
    keep.smoothing = measure::kSmoothingNone;
    const AutoEqResult kept = Fitted(in, keep);
    // before is judged with the current bands applied, so starting at the answer gives at most 0.2
    // dB RMS, against above 1 dB from flat in the first test.
    EXPECT_LE(kept.before.rms, 0.2);
    // A kept fit may lose at most 0.02 dB RMS against that start.
    EXPECT_LE(kept.after.rms, kept.before.rms + 0.02);
}

TEST(AutoEqTest, RefusesSettingsOutsideTheirRanges) {
    const SyntheticCase synthetic = MakeSyntheticCase(1, BuiltInTarget::Flat);
    struct Case {
        const char* name;
        AutoEqSettings settings;
        const char* says;
    };
    // Each settings object changes one field from the defaults: smoothing 5, a range whose low end
    // is above its high end, a 25 dB boost and 32 bands.
    AutoEqSettings smoothing;
    smoothing.smoothing = 5;
    AutoEqSettings range;
    range.range = {2000, 1000};
    AutoEqSettings boost;
    boost.maxBoostDb = 25;
    AutoEqSettings bands;
    bands.maxBands = 32;
    AutoEqSettings uncovered;
    uncovered.range = {20, 20000};
    measure::MeasuredCurve narrow;
    narrow.hz = {1000, 1050};
    narrow.db = {0, 0};
    for (const Case& c : {Case{"smoothing", smoothing, "smoothing"}, Case{"range", range, "correction range"},
                          Case{"boost", boost, "maximum boost"}, Case{"bands", bands, "31 bands"}}) {
        SCOPED_TRACE(c.name);
        auto result = measure::FitAutoEq(InputFor(synthetic), c.settings);
        ASSERT_TRUE(std::holds_alternative<measure::MeasureError>(result));
        // Only the key phrase of the English message is checked, so the wording around it can
        // change.
        EXPECT_NE(std::get<measure::MeasureError>(result).en.find(c.says), std::string::npos);
    }
    AutoEqInput in = InputFor(synthetic);
    // A measurement spanning only 1000..1050 Hz cannot cover the default correction range, so even
    // default settings are refused.
    in.measurement = narrow;
    auto result = measure::FitAutoEq(in, AutoEqSettings{});
    ASSERT_TRUE(std::holds_alternative<measure::MeasureError>(result));
    EXPECT_NE(std::get<measure::MeasureError>(result).en.find("do not cover"), std::string::npos);
}

}  // namespace
