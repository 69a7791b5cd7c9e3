#pragma once

#include <cstdint>

#include "dsp/Biquad.h"
#include "dsp/FilterParams.h"
#include "dsp/GridTrig.h"

namespace dsp {

// One filter's response in dB on the grid, kept up to date with its parameters. The sections are
// redesigned and the curve re-evaluated only when a parameter that shapes the curve has changed,
// and only when the curve is next read, so a burst of setter calls costs one evaluation.
class FilterResponse {
public:
    // Returns true when the new parameters change the curve.
    bool SetParams(const FilterParams& p);
    const FilterParams& Params() const { return m_params; }

    const Cascade& Sections();
    const Response& Values();
    // Counts the evaluations; Values() of the previous count is PreviousValues().
    std::uint64_t Version();
    const Response& PreviousValues() const { return m_previous; }
    // True when the current curve is 0 dB everywhere (no sections).
    bool IsFlat();

private:
    void Refresh();

    FilterParams m_params;
    bool m_stale = true;
    Cascade m_sections;
    Response m_values{};
    Response m_previous{};
    std::uint64_t m_version = 0;
};

}  // namespace dsp
