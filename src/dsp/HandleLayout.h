#pragma once

#include "dsp/FilterParams.h"
#include "dsp/Geometry.h"

namespace dsp {

// The boxes of a filter's drag handles and caption, in control coordinates.
struct FilterBoxes {
    Rect handle;     // 16 x 16 band or crossover handle
    Rect caption;    // where the caption is centred
    Rect leftWidth;  // bandwidth handles of a peaking band, 13 x 12
    Rect rightWidth;
};

// Band layout (kinds 0..2): handle at (frequency, gain), caption box, bandwidth handles.
void LayoutBandHandles(const FilterParams& p, int width, int height, FilterBoxes& boxes);
// The two bandwidth handles beside the band edges, level with the band handle.
void LayoutBandwidthHandles(const FilterParams& p, int width, FilterBoxes& boxes);
// Crossover layout (kinds 3, 4): handle and caption box; the bandwidth handles are left as they are.
void LayoutCrossoverHandle(const FilterParams& p, int width, int height, FilterBoxes& boxes);
// The layout the filter's layout mode selects.
void LayoutHandles(const FilterParams& p, int width, int height, FilterBoxes& boxes);

}  // namespace dsp
