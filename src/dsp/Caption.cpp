/*
 * Formats a filter's parameters into the graph caption. The bandwidth in octaves is turned into an
 * integer code and then into a Q, so equal codes always print the same Q.
 */
#include "dsp/Caption.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dsp/NumberText.h"

namespace dsp {
namespace {

constexpr double kBandwidthBase = 0.05;
constexpr double kBandwidthStep = 0.01;

std::string GainText(const FilterParams& p) {
    // A bypassed or flat filter shows 0.0 whatever gain it stores.
    return p.BypassedOrFlat() ? "0.0" : NumberText::Fixed(p.gain, 1);
}

std::string QText(double bandwidth) {
    const double q = QForBandwidthCode(BandwidthCode(bandwidth));
    // Code 0 gives N = 0.05 and Q ≈ 28.85, printed as "28.85". Code 100 gives N = 1.05 and Q ≈
    // 1.344, printed with three decimals.
    return NumberText::Fixed(q, q > 10.0 ? 2 : 3);
}

const char* ShelfSlopeText(int slope) {
    switch (slope) {
        case kShelfSlope6:
            return "6dB/Oct";
        case kShelfSlope12:
            return "12dB/Oct";
        default:
            return "";
    }
}

}  // namespace

int BandwidthCode(double octaves) {
    // Held inside the int range so a damaged value cannot make the conversion undefined.
    const double code = (octaves - kBandwidthBase) / kBandwidthStep + 0.05;
    // The added 0.05 keeps values that fall a little short of a step on that step. For example,
    // 1.05 octaves gives about 100.05, so code 100. Negative values stop at -1, which
    // QForBandwidthCode then holds to 0.
    return std::isnan(code) ? 0 : static_cast<int>(std::clamp(code, -1.0, 1.0e6));
}

double QForBandwidthCode(int code) {
    const double n = kBandwidthBase + kBandwidthStep * std::clamp(code, 0, kBandwidthCodes - 1);
    return std::pow(2.0, n / 2.0) / (std::pow(2.0, n) - 1.0);
}

std::string GetCaption(const FilterParams& p) {
    switch (p.kind) {
        case kKindPeaking:
            return "G:" + GainText(p) + "-F:" + std::to_string(p.frequency) + "-Q:" + QText(p.bandwidth);
        case kKindLowShelf:
            // A slope other than 6 or 12 dB/Oct prints as an empty string.
            return "Lo " + std::to_string(p.frequency) + "-" + ShelfSlopeText(p.slope) + " G" + GainText(p);
        case kKindHighShelf:
            return "Hi F:" + std::to_string(p.frequency) + "-" + ShelfSlopeText(p.slope) +
                   " G:" + GainText(p);
        case kKindHighPass:
        case kKindLowPass:
            return "F:" + std::to_string(p.frequency);
        default:
            // Kinds without a caption format get an empty string.
            return {};
    }
}

}  // namespace dsp
