/*
 * Computes the natural log of a whole grid at once. Each value's bits are split into a power of
 * two k and a mantissa m near 1, and ln m comes from a polynomial in s = f / (2 + f) with f = m -
 * 1. The result is k·ln 2 plus that term, times the scale.
 */
#include "dsp/FastLog.h"
#include "dsp/Vectorise.h"

#include <bit>
#include <cstdint>

namespace dsp {
namespace {

// ln 2 is split into a high and a low part, so k times the high part stays exact.
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
// Coefficients of the polynomial in z = s².
constexpr double kLg1 = 6.666666666666735130e-01;
constexpr double kLg2 = 3.999999999940941908e-01;
constexpr double kLg3 = 2.857142874366239149e-01;
constexpr double kLg4 = 2.222219843214978396e-01;
constexpr double kLg5 = 1.818357216161805012e-01;
constexpr double kLg6 = 1.531383769920937332e-01;
constexpr double kLg7 = 1.479819860511658591e-01;

constexpr std::uint64_t kMantissaBits = 0x000FFFFFFFFFFFFFULL;
constexpr std::uint64_t kExponentOne = 0x3FF0000000000000ULL;
constexpr std::uint64_t kExponentLsb = 0x0010000000000000ULL;
// Carries into the exponent's lowest bit when the mantissa is at least sqrt(2).
constexpr std::uint64_t kSqrt2Carry = 0x00095F6400000000ULL;
// A small unsigned integer n becomes a double as bits(2^52) | n, minus 2^52.
constexpr std::uint64_t kTwo52Bits = 0x4330000000000000ULL;
constexpr double kTwo52 = 4503599627370496.0;
constexpr double kExponentBias = 1023.0;

}  // namespace

DSP_VECTOR_CLONES void LogGrid(const Response& x, double scale, Response& out) {
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        const auto bits = std::bit_cast<std::uint64_t>(x[i]);
        const std::uint64_t mantissa = bits & kMantissaBits;
        const std::uint64_t carry = (mantissa + kSqrt2Carry) & kExponentLsb;
        // x = 2^k * m with m in [sqrt(2)/2, sqrt(2)).
        const double m = std::bit_cast<double>(mantissa | (carry ^ kExponentOne));
        // The raw exponent field becomes a double without an integer conversion. For example, x =
        // 8 has field 1026 and mantissa 1, so k = 1026 - 1023 + 0 = 3 and the result is 3·ln 2.
        const double exponent = std::bit_cast<double>(kTwo52Bits | (bits >> 52)) - kTwo52;
        // up is 1 when m was halved, so k rises by one to compensate.
        const double up = std::bit_cast<double>(kTwo52Bits | (carry >> 52)) - kTwo52;
        const double k = exponent - kExponentBias + up;

        const double f = m - 1.0;
        const double s = f / (2.0 + f);
        const double z = s * s;
        const double w = z * z;
        const double t1 = w * (kLg2 + w * (kLg4 + w * kLg6));
        const double t2 = z * (kLg1 + w * (kLg3 + w * (kLg5 + w * kLg7)));
        const double r = t2 + t1;
        const double hfsq = 0.5 * f * f;
        // ln x = k·ln2 + f - f²/2 + s(f²/2 + R). The low part of k·ln2 is folded into the small
        // terms before the high part is added.
        out[i] = scale * (k * kLn2Hi - ((hfsq - (s * (hfsq + r) + k * kLn2Lo)) - f));
    }
}

}  // namespace dsp
