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
    const FilterParams& Params() const { return params_; }

    // Every parameter change that can alter the curve counts up this shared counter, so whoever
    // sums several filters learns of a change without asking each filter.
    void Watch(std::shared_ptr<std::uint64_t> changes) { changes_ = std::move(changes); }

    const Cascade& Sections() {
        Refresh();
        return sections_;
    }
    const Response& Values() {
        Refresh();
        return values_;
    }
    // Counts the evaluations that changed the curve; PreviousValues() is the curve of the count before.
    std::uint64_t Version() {
        Refresh();
        return version_;
    }
    const Response& PreviousValues() const { return previous_; }
    // True when the current curve is 0 dB everywhere (no sections).
    bool IsFlat() {
        Refresh();
        return sections_.Empty();
    }

private:
    void Refresh() {
        if (stale_) {
            Evaluate();
        }
    }
    void Evaluate();

    FilterParams params_;
    bool stale_ = true;
    Cascade sections_;
    Response values_{};
    Response previous_{};
    std::uint64_t version_ = 0;
    std::shared_ptr<std::uint64_t> changes_;
};

}  // namespace dsp
