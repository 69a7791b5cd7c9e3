#pragma once

#include <string>

#include "dsp/CurvePixels.h"
#include "dsp/HandleLayout.h"

class CFilter;

// Where the filters sit on the response graph's plot: a filter's handle, caption and bandwidth
// boxes, its caption and the outline of its response, in control coordinates. Worked out from the
// filter's parameters and response when asked (a handle's layout costs a few multiplications), so
// the records hold no pixels and the graph never draws a stale layout.
class FilterPlot {
public:
    FilterPlot() = default;
    FilterPlot(int width, int height) : width_(width), height_(height) {}

    // Plot width and height in pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }

    dsp::FilterBoxes Boxes(const CFilter& filter) const;
    std::string Caption(const CFilter& filter) const;
    // 0 dB at the plot edges, the response in between.
    dsp::FilterOutline Outline(const CFilter& filter) const;

private:
    int width_ = 0;
    int height_ = 0;
};
