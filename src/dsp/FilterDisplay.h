#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "dsp/FilterResponse.h"
#include "dsp/Geometry.h"
#include "dsp/HandleLayout.h"

namespace dsp {

// 0 dB at the left plot edge, the 241 response points, 0 dB at the right plot edge.
using FilterOutline = std::array<Point, kGridPoints + 2>;

// What the graph draws for one filter: its response, the outline of that response, its handle and
// caption boxes and its caption. An EQ band or crossover record owns one and hands it every
// parameter change.
class FilterDisplay {
public:
    // Takes the parameters; handles are laid out and the curve evaluated when next read, so a burst
    // of setter calls costs one of each.
    void SetParams(const FilterParams& p);
    const FilterParams& Params() const { return m_response.Params(); }

    // Plot width and height in pixels: lays out the handles and the outline's x.
    void SetGraphRect(int width, int height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    FilterResponse& Curve() { return m_response; }
    const Response& Values() { return m_response.Values(); }
    const FilterOutline& Outline();
    const FilterBoxes& Boxes();
    std::string Caption() const;

private:
    FilterResponse m_response;
    FilterBoxes m_boxes;
    FilterOutline m_outline{};
    int m_width = 0;
    int m_height = 0;
    bool m_layoutStale = true;
    std::uint64_t m_outlineVersion = 0;
    bool m_outlineMapped = false;
};

}  // namespace dsp
