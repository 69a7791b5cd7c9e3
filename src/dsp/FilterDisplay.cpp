#include "dsp/FilterDisplay.h"

#include "dsp/Caption.h"
#include "dsp/PixelMap.h"

namespace dsp {
namespace {

bool SameLayout(const FilterParams& a, const FilterParams& b) {
    return a.kind == b.kind && a.frequency == b.frequency && a.gain == b.gain && a.flat == b.flat &&
           a.bypass == b.bypass && a.bandwidth == b.bandwidth && a.bandIndex == b.bandIndex &&
           a.layoutMode == b.layoutMode;
}

}  // namespace

void FilterDisplay::SetParams(const FilterParams& p) {
    // Any change that moves the band moves its handle too, so the handle always sits on what is
    // drawn (a band switched flat or bypassed shows its handle on the 0 dB line).
    if (!SameLayout(p, m_response.Params())) {
        m_layoutStale = true;
    }
    m_response.SetParams(p);
}

const FilterBoxes& FilterDisplay::Boxes() {
    if (m_layoutStale) {
        LayoutHandles(m_response.Params(), m_width, m_height, m_boxes);
        m_layoutStale = false;
    }
    return m_boxes;
}

void FilterDisplay::SetGraphRect(int width, int height) {
    m_width = width;
    m_height = height;
    m_layoutStale = true;
    const int zeroY = DbToY(0.0, height) + kPlotTop;
    m_outline.front() = {kPlotLeft, zeroY};
    m_outline.back() = {width + kPlotLeft, zeroY};
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        m_outline[i + 1].x = FreqToX(kFrequencyGrid[i], width) + kPlotLeft;
    }
    m_outlineMapped = false;
}

const FilterOutline& FilterDisplay::Outline() {
    const std::uint64_t version = m_response.Version();
    if (!m_outlineMapped || version != m_outlineVersion) {
        const Response& values = m_response.Values();
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            m_outline[i + 1].y = DbToY(values[i], m_height) + kPlotTop;
        }
        m_outlineVersion = version;
        m_outlineMapped = true;
    }
    return m_outline;
}

std::string FilterDisplay::Caption() const {
    return GetCaption(m_response.Params());
}

}  // namespace dsp
