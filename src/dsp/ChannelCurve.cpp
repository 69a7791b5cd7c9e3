#include "dsp/ChannelCurve.h"

#include <array>
#include <bit>
#include <cmath>

#include "dsp/PixelMap.h"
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

ChannelCurve::ChannelCurve() : m_changes(std::make_shared<std::uint64_t>(0)) {}

void ChannelCurve::Attach(std::span<FilterResponse* const> filters) {
    m_filters.assign(filters.begin(), filters.end());
    for (FilterResponse* f : m_filters) {
        f->Watch(m_changes);
    }
    m_summed = false;
}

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

bool ChannelCurve::Update() {
    if (m_summed && *m_changes == m_changesSeen) {
        return false;
    }
    m_changesSeen = *m_changes;
    bool afresh = !m_summed;
    std::array<std::size_t, kMaxDifferences> changed{};
    std::size_t changedCount = 0;
    for (std::size_t k = 0; k < m_filters.size() && !afresh; ++k) {
        const std::uint64_t version = m_filters[k]->Version();
        if (version == m_seen[k]) {
            continue;
        }
        if (version == m_seen[k] + 1 && changedCount < kMaxDifferences) {
            changed[changedCount++] = k;
        } else {
            afresh = true;
        }
    }
    if (!afresh && changedCount == 0) {
        return false;  // parameters changed but drew the same
    }
    if (!afresh && ++m_incrementalUpdates < kRebuildEvery &&
        AddDifferences(std::span<const std::size_t>(changed.data(), changedCount))) {
        for (std::size_t i = 0; i < changedCount; ++i) {
            m_seen[changed[i]] = m_filters[changed[i]]->Version();
        }
    } else {
        SumAfresh();
    }
    MapPoints();
    ++m_version;
    return true;
}

void ChannelCurve::SumAfresh() {
    m_incrementalUpdates = 0;
    m_summed = true;
    m_seen.resize(m_filters.size());
    m_sum.fill(0.0);
    for (std::size_t k = 0; k < m_filters.size(); ++k) {
        FilterResponse& f = *m_filters[k];
        m_seen[k] = f.Version();
        if (f.IsFlat()) {
            continue;  // adds exactly 0 dB
        }
        const Response& v = f.Values();
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            m_sum[i] += v[i];
        }
    }
}

DSP_VECTOR_CLONES bool ChannelCurve::AddDifferences(std::span<const std::size_t> changed) {
    std::uint64_t infinite = 0;
    for (const std::size_t k : changed) {
        FilterResponse& f = *m_filters[k];
        const Response& now = f.Values();
        const Response& before = f.PreviousValues();
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            m_sum[i] += now[i] - before[i];
            infinite |= NotFinite(m_sum[i]);
        }
    }
    // An infinite value (a section with a zero on the grid) cannot be subtracted out again.
    return infinite == 0;
}

DSP_VECTOR_CLONES void ChannelCurve::MapPoints() {
    m_mapped = true;
    // DbToY and DbToYF written out, into plain arrays first so that loop vectorises; the points
    // are then filled in a simple copy.
    const double scale = m_height / 40.0;
    std::array<int, kGridPoints> y;
    std::array<float, kGridPoints> yf;
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        const double v = scale * (kMaxGainDb - m_sum[i]);
        yf[i] = static_cast<float>(v + kPlotTop);
        y[i] = TruncToPixel(v + 0.5) + kPlotTop;
    }
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        m_points[i].y = y[i];
        m_pointsF[i].y = yf[i];
    }
}

}  // namespace dsp
