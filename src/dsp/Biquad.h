#pragma once

#include <array>

#include "dsp/DspDefine.h"

namespace dsp {

// One normalised second-order section: H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
struct Biquad {
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;

    // Divides by a0; an a0 of exactly 0 is taken as 1e-10 so the curve stays defined.
    static Biquad Normalised(double a0, double a1, double a2, double b0, double b1, double b2) {
        if (a0 == 0.0) {
            a0 = kZeroA0;
        }
        return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
    }

    friend bool operator==(const Biquad&, const Biquad&) = default;
};

// |N(e^jw)|^2 and |D(e^jw)|^2 of one section, from cos w and sin w. The transfer function is
// multiplied through by e^jw, which leaves the magnitude unchanged and needs no second harmonic.
inline double NumeratorSquared(const Biquad& s, double cosw, double sinw) {
    const double nr = s.b0 * cosw + s.b1 + s.b2 * cosw;
    const double ni = s.b0 * sinw - s.b2 * sinw;
    return nr * nr + ni * ni;
}
inline double DenominatorSquared(const Biquad& s, double cosw, double sinw) {
    const double dr = cosw + s.a1 + s.a2 * cosw;
    const double di = sinw - s.a2 * sinw;
    return dr * dr + di * di;
}
// |H(e^jw)|^2 of one section.
inline double MagnitudeSquared(const Biquad& s, double cosw, double sinw) {
    return NumeratorSquared(s, cosw, sinw) / DenominatorSquared(s, cosw, sinw);
}

// The sections of one filter. Identity sections are left out: they add exactly 0 dB.
struct Cascade {
    std::array<Biquad, kMaxSections> sections{};
    int count = 0;
    double designFrequency = 0.0;  // Hz the design was made at (after snapping or dividing)

    void Add(const Biquad& s) {
        if (count < kMaxSections) {
            sections[static_cast<std::size_t>(count++)] = s;
        }
    }
    bool Empty() const { return count == 0; }
    friend bool operator==(const Cascade&, const Cascade&) = default;
};

}  // namespace dsp
