#pragma once

#include <cstdint>
#include <memory>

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

    // Every parameter change that can alter the curve counts up this shared counter, so whoever
    // sums several filters learns of a change without asking each filter.
    void Watch(std::shared_ptr<std::uint64_t> changes) { m_changes = std::move(changes); }

    const Cascade& Sections() {
        Refresh();
        return m_sections;
    }
    const Response& Values() {
        Refresh();
        return m_values;
    }
    // Counts the evaluations that changed the curve; PreviousValues() is the curve of the count before.
    std::uint64_t Version() {
        Refresh();
        return m_version;
    }
    const Response& PreviousValues() const { return m_previous; }
    // True when the current curve is 0 dB everywhere (no sections).
    bool IsFlat() {
        Refresh();
        return m_sections.Empty();
    }

private:
    void Refresh() {
        if (m_stale) {
            Evaluate();
        }
    }
    void Evaluate();

    FilterParams m_params;
    bool m_stale = true;
    Cascade m_sections;
    Response m_values{};
    Response m_previous{};
    std::uint64_t m_version = 0;
    std::shared_ptr<std::uint64_t> m_changes;
};

}  // namespace dsp
