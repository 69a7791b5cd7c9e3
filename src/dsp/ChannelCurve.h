#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "dsp/FilterResponse.h"

namespace dsp {

// A channel's curve: the sum in dB of its filters' responses, in their order. Update() follows the filters:
// nothing is done while none of them changed; when a few changed since the last update, only their
// differences are added; anything else sums afresh. The running sum is rebuilt from scratch every so often,
// so rounding cannot drift away from the plain sum.
class ChannelCurve {
public:
    ChannelCurve();

    // The filters summed, in order. They must outlive the curve's use of them (an EQ set owns
    // both); attaching again replaces the list.
    void Attach(std::span<FilterResponse* const> filters);

    // Brings the curve up to date with the filters; returns true when the sum changed.
    bool Update();

    const Response& Sum() const { return sum_; }
    // Changes whenever the sum changes, so whoever draws it can map it only then.
    std::uint64_t Version() const { return version_; }

private:
    void SumAfresh();
    bool AddDifferences(std::span<const std::size_t> changed);

    Response sum_{};
    std::vector<FilterResponse*> filters_;
    std::vector<std::uint64_t> seen_;  // each filter's version in the sum
    bool summed_ = false;
    std::shared_ptr<std::uint64_t> changes_;
    std::uint64_t changesSeen_ = 0;
    int incrementalUpdates_ = 0;
    std::uint64_t version_ = 0;
};

}  // namespace dsp
