#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "dsp/FilterResponse.h"
#include "dsp/Geometry.h"

namespace dsp {

using CurvePoints = std::array<Point, kGridPoints>;
using CurvePointsF = std::array<PointF, kGridPoints>;

// A channel's curve: the sum in dB of its filters' responses, in their order, and its outline in
// control pixels. Update() follows the filters: nothing is done while none of them changed; when a
// few changed since the last update, only their differences are added; anything else sums afresh.
// The running sum is rebuilt from scratch every so often, so rounding cannot drift away from the
// plain sum.
class ChannelCurve {
public:
    ChannelCurve();

    // The filters summed, in order. They must outlive the curve's use of them (an EQ set owns
    // both); attaching again replaces the list.
    void Attach(std::span<FilterResponse* const> filters);

    // Plot width and height in pixels; fixes the x of every point.
    void SetGraphSize(int width, int height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Brings the curve up to date with the filters; returns true when the points changed.
    bool Update();

    const Response& Sum() const { return m_sum; }
    const CurvePoints& Points() const { return m_points; }
    const CurvePointsF& PointsF() const { return m_pointsF; }
    // Changes whenever the points change, so a holder can copy them only then.
    std::uint64_t Version() const { return m_version; }

private:
    void SumAfresh();
    bool AddDifferences(std::span<const std::size_t> changed);
    void MapPoints();

    int m_width = 0;
    int m_height = 0;
    bool m_mapped = false;
    Response m_sum{};
    CurvePoints m_points{};
    CurvePointsF m_pointsF{};
    std::vector<FilterResponse*> m_filters;
    std::vector<std::uint64_t> m_seen;  // each filter's version in the sum
    bool m_summed = false;
    std::shared_ptr<std::uint64_t> m_changes;
    std::uint64_t m_changesSeen = 0;
    int m_incrementalUpdates = 0;
    std::uint64_t m_version = 0;
};

}  // namespace dsp
