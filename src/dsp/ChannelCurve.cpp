#include "dsp/ChannelCurve.h"

#include <array>
#include <bit>
#include <cmath>

#include "dsp/Vectorise.h"

namespace dsp {
namespace {

// After this many difference updates the sum is rebuilt; the rounding of 64 differences stays
// many orders below a visible or testable amount.
constexpr int kRebuildEvery = 64;
// More changed filters than this at once (a recall, a channel copy) are cheaper summed afresh.
constexpr std::size_t kMaxDifferences = 4;

// Nonzero when v is infinite or not a number; integer bits only, so the loop vectorises.
inline std::uint64_t NotFinite(double v) {
    return (((std::bit_cast<std::uint64_t>(v) >> 52) & 0x7FF) + 1) & 0x800;
}

}  // namespace

ChannelCurve::ChannelCurve() : changes_(std::make_shared<std::uint64_t>(0)) {}

void ChannelCurve::Attach(std::span<FilterResponse* const> filters) {
    filters_.assign(filters.begin(), filters.end());
    for (FilterResponse* f : filters_) {
        f->Watch(changes_);
    }
    summed_ = false;
}

bool ChannelCurve::Update() {
    if (summed_ && *changes_ == changesSeen_) {
        return false;
    }
    changesSeen_ = *changes_;
    bool afresh = !summed_;
    std::array<std::size_t, kMaxDifferences> changed{};
    std::size_t changedCount = 0;
    for (std::size_t k = 0; k < filters_.size() && !afresh; ++k) {
        const std::uint64_t version = filters_[k]->Version();
        if (version == seen_[k]) {
            continue;
        }
        if (version == seen_[k] + 1 && changedCount < kMaxDifferences) {
            changed[changedCount++] = k;
        } else {
            afresh = true;
        }
    }
    if (!afresh && changedCount == 0) {
        return false;  // parameters changed but drew the same
    }
    if (!afresh && ++incrementalUpdates_ < kRebuildEvery &&
        AddDifferences(std::span<const std::size_t>(changed.data(), changedCount))) {
        for (std::size_t i = 0; i < changedCount; ++i) {
            seen_[changed[i]] = filters_[changed[i]]->Version();
        }
    } else {
        SumAfresh();
    }
    ++version_;
    return true;
}

void ChannelCurve::SumAfresh() {
    incrementalUpdates_ = 0;
    summed_ = true;
    seen_.resize(filters_.size());
    sum_.fill(0.0);
    for (std::size_t k = 0; k < filters_.size(); ++k) {
        FilterResponse& f = *filters_[k];
        seen_[k] = f.Version();
        if (f.IsFlat()) {
            continue;  // adds exactly 0 dB
        }
        const Response& v = f.Values();
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            sum_[i] += v[i];
        }
    }
}

DSP_VECTOR_CLONES bool ChannelCurve::AddDifferences(std::span<const std::size_t> changed) {
    std::uint64_t infinite = 0;
    for (const std::size_t k : changed) {
        FilterResponse& f = *filters_[k];
        const Response& now = f.Values();
        const Response& before = f.PreviousValues();
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            sum_[i] += now[i] - before[i];
            infinite |= NotFinite(sum_[i]);
        }
    }
    // An infinite value (a section with a zero on the grid) cannot be subtracted out again.
    return infinite == 0;
}

}  // namespace dsp
