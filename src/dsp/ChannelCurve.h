#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "dsp/FilterResponse.h"
#include "dsp/Geometry.h"

namespace dsp {

using CurvePoints = std::array<Point, kGridPoints>;
using CurvePointsF = std::array<PointF, kGridPoints>;

// A channel's curve: the sum in dB of its filters' responses, in their order, and its outline in
// control pixels. Update() follows the filters: when one filter changed since the last update,
// only its difference is added; anything else sums afresh. The running sum is rebuilt from scratch
// every so often, so rounding cannot drift away from the plain sum.
class ChannelCurve {
public:
    // Plot width and height in pixels; fixes the x of every point.
    void SetGraphSize(int width, int height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Brings the curve up to date with the filters; returns true when the points changed.
    bool Update(std::span<FilterResponse* const> filters);

    const Response& Sum() const { return m_sum; }
    const CurvePoints& Points() const { return m_points; }
    const CurvePointsF& PointsF() const { return m_pointsF; }
    // Changes whenever the points change, so a holder can copy them only then.
    std::uint64_t Version() const { return m_version; }

private:
    struct Seen {
        const FilterResponse* filter = nullptr;
        std::uint64_t version = 0;
    };

    void SumAfresh(std::span<FilterResponse* const> filters);
    bool AddDifferences(std::span<FilterResponse* const> filters, std::span<const std::size_t> changed);
    void MapPoints();

    int m_width = 0;
    int m_height = 0;
    bool m_mapped = false;
    Response m_sum{};
    CurvePoints m_points{};
    CurvePointsF m_pointsF{};
    std::vector<Seen> m_seen;
    int m_incrementalUpdates = 0;
    std::uint64_t m_version = 0;
};

}  // namespace dsp
