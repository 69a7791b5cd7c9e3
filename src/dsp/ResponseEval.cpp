#include "dsp/ResponseEval.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "dsp/FastLog.h"
#include "dsp/Vectorise.h"

namespace dsp {
namespace {

// 10 log10(x) = kTenOverLn10 * ln(x).
constexpr double kTenOverLn10 = 10.0 / std::numbers::ln10;
// Nonzero unless v is a positive normal number (sign and exponent bits between 1 and 2046).
// Integer shifts only, so the loop that uses it vectorises.
inline std::uint64_t OutsideNormal(double v) {
    const std::uint64_t e = std::bit_cast<std::uint64_t>(v) >> 52;
    return ((e - 1) >> 11) | ((e + 1) >> 11);
}

}  // namespace

DSP_VECTOR_CLONES void EvaluateCascade(const Cascade& cascade, Response& out) {
    if (cascade.Empty()) {
        out.fill(0.0);
        return;
    }
    const GridTrig& trig = GridTrig::Get();
    const Response& cs = trig.Cos();
    const Response& sn = trig.Sin();
    const auto sections = static_cast<std::size_t>(cascade.count);

    // The sections' squared magnitudes multiply, so one division and one logarithm per point do.
    // Products that leave the normal range (only absurd designs get there) lose precision; those
    // points take the per-section sum instead.
    Response num;
    Response den;
    const Biquad& first = cascade.sections[0];
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        num[i] = NumeratorSquared(first, cs[i], sn[i]);
        den[i] = DenominatorSquared(first, cs[i], sn[i]);
    }
    for (std::size_t k = 1; k < sections; ++k) {
        const Biquad& s = cascade.sections[k];
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            num[i] *= NumeratorSquared(s, cs[i], sn[i]);
            den[i] *= DenominatorSquared(s, cs[i], sn[i]);
        }
    }
    Response ratio;
    std::uint64_t outside = 0;
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        ratio[i] = num[i] / den[i];
        outside |= OutsideNormal(num[i]) | OutsideNormal(den[i]) | OutsideNormal(ratio[i]);
    }
    LogGrid(ratio, kTenOverLn10, out);
    if (outside == 0) {
        return;
    }
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        if (!std::isnormal(num[i]) || !std::isnormal(den[i]) || !std::isnormal(ratio[i])) {
            double db = 0.0;
            for (std::size_t k = 0; k < sections; ++k) {
                db += kTenOverLn10 * std::log(MagnitudeSquared(cascade.sections[k], cs[i], sn[i]));
            }
            out[i] = db;
        }
    }
}

double CascadeDbAt(const Cascade& cascade, double hz) {
    const double w = GridTrig::Omega(hz);
    const double cosw = std::cos(w);
    const double sinw = std::sin(w);
    double db = 0.0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(cascade.count); ++k) {
        db += kTenOverLn10 * std::log(MagnitudeSquared(cascade.sections[k], cosw, sinw));
    }
    return db;
}

void EvaluateCascadeAt(const Cascade& cascade, std::span<const double> hz, std::span<double> out) {
    for (std::size_t i = 0; i < hz.size() && i < out.size(); ++i) {
        out[i] = CascadeDbAt(cascade, hz[i]);
    }
}

}  // namespace dsp
