#include "dsp/ResponseEval.h"

#include <cmath>
#include <numbers>

namespace dsp {
namespace {

// 10 log10(x) = kTenOverLn10 * ln(x); ln is markedly cheaper than log10 in the C library.
constexpr double kTenOverLn10 = 10.0 / std::numbers::ln10;

}  // namespace

void EvaluateCascade(const Cascade& cascade, Response& out) {
    if (cascade.Empty()) {
        out.fill(0.0);
        return;
    }
    const GridTrig& trig = GridTrig::Get();
    const Response& cs = trig.Cos();
    const Response& sn = trig.Sin();
    const auto sections = static_cast<std::size_t>(cascade.count);

    // One logarithm per point: the sections' squared magnitudes multiply. The product can leave the
    // normal range only for absurd designs; those points take the per-section sum instead.
    Response product;
    const Biquad& first = cascade.sections[0];
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        product[i] = MagnitudeSquared(first, cs[i], sn[i]);
    }
    for (std::size_t k = 1; k < sections; ++k) {
        const Biquad& s = cascade.sections[k];
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            product[i] *= MagnitudeSquared(s, cs[i], sn[i]);
        }
    }
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        out[i] = kTenOverLn10 * std::log(product[i]);
    }
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        if (!std::isnormal(product[i])) {
            double db = 0.0;
            for (std::size_t k = 0; k < sections; ++k) {
                db += kTenOverLn10 * std::log(MagnitudeSquared(cascade.sections[k], cs[i], sn[i]));
            }
            out[i] = db;
        }
    }
}

}  // namespace dsp
