#pragma once

#include "dsp/Geometry.h"
#include "graph/FilterDragState.h"

class CFilter;
class FilterFollowers;
class FilterPlot;

// The edits a drag on the response graph makes to one filter. Each goes through the record's
// setters, so the change reaches the unit through the change tracker, and reports whether
// something changed. Pointer positions are in control coordinates, on the given plot; the filter's
// followers hear of a band's new gain code and a crossover's new frequency.
class FilterDrag {
public:
    // Remembers where on the band or crossover handle the pointer took hold.
    static void GrabBand(const FilterPlot& plot, const CFilter& filter, FilterDragState& state,
                         dsp::Point pointer);

    // A band or shelf handle follows the pointer: frequency (unless graphic) and gain in whole dB.
    // Shelves stay on their side of 2000 Hz. The filter's follower is told the gain code.
    static bool DragBand(const FilterPlot& plot, CFilter& filter, const FilterDragState& state,
                         dsp::Point pointer, const FilterFollowers& followers);

    // The bandwidth handle being dragged (left or right, from the state) follows the pointer's x;
    // the bandwidth is held to 0.05..3.0 octaves. Always a change.
    static bool DragBandwidth(const FilterPlot& plot, CFilter& filter, const FilterDragState& state,
                              int pointerX);

    // A crossover handle follows the pointer's x, kept on its side of the channel's other crossover
    // (limitHz) as its range class allows. The filter's follower is told the new frequency.
    static bool DragCrossover(const FilterPlot& plot, CFilter& filter, const FilterDragState& state,
                              dsp::Point pointer, int limitHz, const FilterFollowers& followers);
};
