#include "dsp/ChannelCurve.h"

#include <array>
#include <cmath>

#include "dsp/PixelMap.h"

namespace dsp {
namespace {

// After this many difference updates the sum is rebuilt; the rounding of 64 differences stays
// many orders below a visible or testable amount.
constexpr int kRebuildEvery = 64;
// More changed filters than this at once (a recall, a channel copy) are cheaper summed afresh.
constexpr std::size_t kMaxDifferences = 4;

}  // namespace

void ChannelCurve::SetGraphSize(int width, int height) {
    if (m_mapped && width == m_width && height == m_height) {
        return;
    }
    m_width = width;
    m_height = height;
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        m_points[i].x = FreqToX(kFrequencyGrid[i], width) + kPlotLeft;
        m_pointsF[i].x = static_cast<float>(FreqToXF(kFrequencyGrid[i], width) + kPlotLeft);
    }
    MapPoints();
    ++m_version;
}

bool ChannelCurve::Update(std::span<FilterResponse* const> filters) {
    bool afresh = m_seen.size() != filters.size();
    std::array<std::size_t, kMaxDifferences> changed{};
    std::size_t changedCount = 0;
    if (!afresh) {
        for (std::size_t k = 0; k < filters.size() && !afresh; ++k) {
            const std::uint64_t version = filters[k]->Version();
            const Seen& seen = m_seen[k];
            if (seen.filter != filters[k]) {
                afresh = true;
            } else if (version != seen.version) {
                if (version == seen.version + 1 && changedCount < kMaxDifferences) {
                    changed[changedCount++] = k;
                } else {
                    afresh = true;
                }
            }
        }
        if (!afresh && changedCount == 0) {
            if (m_mapped) {
                return false;
            }
            MapPoints();
            ++m_version;
            return true;
        }
    }
    if (!afresh && ++m_incrementalUpdates < kRebuildEvery &&
        AddDifferences(filters, std::span<const std::size_t>(changed.data(), changedCount))) {
        for (std::size_t i = 0; i < changedCount; ++i) {
            m_seen[changed[i]].version = filters[changed[i]]->Version();
        }
    } else {
        SumAfresh(filters);
    }
    MapPoints();
    ++m_version;
    return true;
}

void ChannelCurve::SumAfresh(std::span<FilterResponse* const> filters) {
    m_incrementalUpdates = 0;
    m_seen.resize(filters.size());
    m_sum.fill(0.0);
    for (std::size_t k = 0; k < filters.size(); ++k) {
        FilterResponse& f = *filters[k];
        m_seen[k] = {&f, f.Version()};
        if (f.IsFlat()) {
            continue;  // adds exactly 0 dB
        }
        const Response& v = f.Values();
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            m_sum[i] += v[i];
        }
    }
}

bool ChannelCurve::AddDifferences(std::span<FilterResponse* const> filters,
                                  std::span<const std::size_t> changed) {
    for (const std::size_t k : changed) {
        FilterResponse& f = *filters[k];
        const Response& now = f.Values();
        const Response& before = f.PreviousValues();
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            m_sum[i] += now[i] - before[i];
        }
    }
    // An infinite value (a section with a zero on the grid) cannot be subtracted out again.
    bool finite = true;
    for (const double v : m_sum) {
        finite = finite && std::isfinite(v);
    }
    return finite;
}

void ChannelCurve::MapPoints() {
    m_mapped = true;
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        m_points[i].y = DbToY(m_sum[i], m_height) + kPlotTop;
        m_pointsF[i].y = static_cast<float>(DbToYF(m_sum[i], m_height) + kPlotTop);
    }
}

}  // namespace dsp
