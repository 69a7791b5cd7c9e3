/*
 * Turns a band setting or a curve distance into the one-line text and the JSON object that dsptool
 * prints. Text numbers go through measure::FormatFixed, while the JSON rounds with the local Round
 * so values stay numbers. A peaking band reports its bandwidth and Q, and every other kind reports
 * its slope. A flat band's text is just "flat".
 */
#include "cli/BandText.h"

#include <fmt/format.h>

#include <cmath>

#include "measure/NumberText.h"

namespace {

std::string SignedDb(double db) {
    const std::string text = measure::FormatFixed(db, 1);
    // Only gains above zero get a plus sign, so a gain of 0.0 prints as the formatter gives it.
    return db > 0.0 ? "+" + text : text;
}

double Round(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Example: Round(3.14159, 2) gives a scale of 100, then round(314.159) = 314, then 314 / 100 =
    // 3.14.
    return std::round(value * scale) / scale;
}

}  // namespace

std::string DescribeBand(const measure::BandSetting& band) {
    // A flat band prints no kind, frequency or gain.
    if (band.IsFlat()) {
        return "flat";
    }
    const std::string head =
        fmt::format("{} {} Hz {} dB", KindName(band.kind, false), band.frequency, SignedDb(band.GainDb()));
    if (band.kind != kKindPeaking) {
        return fmt::format("{}, {}", head, SlopeName(band.kind, band.slope, false));
    }
    return fmt::format("{}, bandwidth {} oct (Q {})", head,
                       measure::FormatFixed(BandwidthFromCode(band.bandwidthCode), 2),
                       FormatQ(QFromBandwidthCode(band.bandwidthCode)));
}

nlohmann::ordered_json BandJson(const measure::BandSetting& band) {
    nlohmann::ordered_json j = {{"kind", std::string(KindName(band.kind, false))},
                                {"frequency", band.frequency},
                                {"gain", Round(band.GainDb(), 1)},
                                {"gainCode", band.gainCode}};
    // The JSON keeps one decimal for gain, two for bandwidth and three for Q.
    if (band.kind == kKindPeaking) {
        j["bandwidthCode"] = band.bandwidthCode;
        j["bandwidth"] = Round(BandwidthFromCode(band.bandwidthCode), 2);
        j["q"] = Round(QFromBandwidthCode(band.bandwidthCode), 3);
    } else {
        j["slope"] = std::string(SlopeName(band.kind, band.slope, false));
    }
    return j;
}

std::string DescribeDistance(const measure::Distance& d) {
    return fmt::format("{} dB RMS, {} dB at worst", measure::FormatFixed(d.rms, 2),
                       measure::FormatFixed(d.max, 2));
}

nlohmann::ordered_json DistanceJson(const measure::Distance& d) {
    // Keeps three decimals, one more than the text form.
    return {{"rmsDb", Round(d.rms, 3)}, {"maxDb", Round(d.max, 3)}};
}
