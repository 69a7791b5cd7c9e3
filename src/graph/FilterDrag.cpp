/*
 * Turns pointer positions on the response plot into edits of one filter's frequency, gain code or
 * bandwidth code. GrabBand stores the offset between the pointer and the handle's centre. DragBand
 * and DragCrossover subtract that offset, so the handle does not jump under the pointer. They then
 * clamp the result to the plot and to per-kind limits before calling the filter's setters and
 * passing the new value to the filter's follower. DragBandwidth turns the octave distance between
 * the pointer and the centre frequency into a bandwidth code.
 */
#include "graph/FilterDrag.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "dsp/DspDefine.h"
#include "dsp/PixelMap.h"
#include "graph/FilterFollowers.h"
#include "graph/FilterPlot.h"
#include "model/DataDefine.h"
#include "model/Filter.h"

namespace {

// Shelves keep to their half of the band: a low shelf at most, a high shelf at least this.
constexpr int kShelfLimitHz = 2000;

// Bandwidth runs from 0.05 to 3.0 octaves in 0.01 steps, so codes run 0..295; the 0.05 rounding
// lifts a quotient such as 94.9999 to 95 before truncation.
constexpr double kMinOctaves = 0.05;
constexpr double kMaxOctaves = 3.0;
constexpr double kOctaveStep = 0.01;
constexpr double kCodeRounding = 0.05;

// How far a crossover of a range class may be dragged, beside the channel's other crossover.
struct CrossoverRange {
    int rangeClass;
    bool fixed;          // the crossover does not move
    bool highPassToTop;  // a high-pass dragged to the right edge may pass the low-pass
    int highPassMax;
    int lowPassMin;
};

// Class 5 never moves; class 6 keeps the high-pass at or below 1000 Hz and the low-pass at or
// above 5000 Hz; classes 7 and 8 add no limit; class 9 lets the high-pass jump past the low-pass
// to the top.
constexpr std::array<CrossoverRange, 5> kRanges = {{
    {5, true, false, kMaxFrequency, kMinFrequency},
    {6, false, false, 1000, 5000},
    {7, false, false, kMaxFrequency, kMinFrequency},
    {8, false, false, kMaxFrequency, kMinFrequency},
    {9, false, true, kMaxFrequency, kMinFrequency},
}};
constexpr CrossoverRange kDefaultRange{0, false, false, kMaxFrequency, kMinFrequency};

// Linear search over the table; a class not listed gets kDefaultRange, which limits nothing beyond
// kMinFrequency..kMaxFrequency.
const CrossoverRange& RangeOf(int rangeClass) {
    for (const CrossoverRange& r : kRanges) {
        if (r.rangeClass == rangeClass) {
            return r;
        }
    }
    return kDefaultRange;
}

// Tenths of a dB above kMinGainDb, rounded half up; callers clamp db to at least the minimum, so
// truncating after adding 0.5 rounds, e.g. 2.46 dB above the minimum gives 24.6 + 0.5 = 25.1, code
// 25.
int GainCodeOf(double db) {
    return static_cast<int>((db - dsp::kMinGainDb) * 10.0 + 0.5);
}

}  // namespace

void FilterDrag::GrabBand(const FilterPlot& plot, const CFilter& filter, FilterDragState& state,
                          dsp::Point pointer) {
    const dsp::Point centre = plot.Boxes(filter).handle.Center();
    // Every later pointer position has this offset taken off, so a handle grabbed 3 px right of
    // its centre stays 3 px left of the pointer while dragged.
    state.grab = {pointer.x - centre.x, pointer.y - centre.y};
}

bool FilterDrag::DragBand(const FilterPlot& plot, CFilter& filter, const FilterDragState& state,
                          dsp::Point pointer, const FilterFollowers& followers) {
    const int kind = filter.GetKind();
    // Crossover handles do not take this path; they move only through DragCrossover.
    if (kind == kKindHighPass || kind == kKindLowPass) {
        return false;
    }
    const int width = plot.Width();
    const int height = plot.Height();
    // Plot-relative pixels, clamped to 0..width and 0..height, so a pointer outside the plot pins
    // the handle to the plot's edge.
    const int x = std::clamp(pointer.x - state.grab.x - dsp::kPlotLeft, 0, width);
    const int y = std::clamp(pointer.y - state.grab.y - dsp::kPlotTop, 0, height);

    const int oldHz = filter.GetFrequency();
    const int oldCode = filter.GetGainCode();
    // A graphic filter keeps its frequency; only its gain follows the pointer.
    const int hz = filter.GetGraphic() ? oldHz : dsp::XToFreq(x, width);
    const double db = std::clamp(dsp::YToDb(y, height), dsp::kMinGainDb, dsp::kMaxGainDb);
    const int code = GainCodeOf(db);
    // Held at the top the pointer keeps asking for more; that counts as a change every time.
    const bool changed = hz != oldHz || code != oldCode || y == 0;
    if (!changed) {
        return false;
    }
    // The frequency is set, then read back, because the shelf limit is tested on what the setter
    // stored; a low shelf dragged to 5000 Hz is then set again to 2000 Hz.
    filter.SetFrequency(hz, true);
    if (kind == kKindLowShelf && filter.GetFrequency() > kShelfLimitHz) {
        filter.SetFrequency(kShelfLimitHz, true);
    } else if (kind == kKindHighShelf && filter.GetFrequency() < kShelfLimitHz) {
        filter.SetFrequency(kShelfLimitHz, true);
    }
    filter.SetGainCode(code);
    // The follower receives the gain code, not dB.
    followers.Tell(filter, code);
    return true;
}

bool FilterDrag::DragBandwidth(const FilterPlot& plot, CFilter& filter, const FilterDragState& state,
                               int pointerX) {
    const int width = plot.Width();
    const double edgeHz = dsp::XToFreq(pointerX - dsp::kPlotLeft, width);
    const double hz = filter.GetFrequency();
    // For the left handle, a centre of 1000 Hz and an edge of 500 Hz give log2(2) = 1 octave, code
    // 95. A pointer on the wrong side of the centre gives negative octaves, which clamp to 0.05
    // and give code 0.
    double octaves = state.leftDrag ? std::log2(hz / edgeHz) : std::log2(edgeHz / hz);
    octaves = std::clamp(octaves, kMinOctaves, kMaxOctaves);
    filter.SetBandwidthCode(static_cast<int>((octaves - kMinOctaves) / kOctaveStep + kCodeRounding));
    return true;
}

bool FilterDrag::DragCrossover(const FilterPlot& plot, CFilter& filter, const FilterDragState& state,
                               dsp::Point pointer, int limitHz, const FilterFollowers& followers) {
    const CrossoverRange& range = RangeOf(filter.GetRangeClass());
    if (range.fixed) {
        return false;
    }
    const bool highPass = filter.GetKind() == kKindHighPass;
    const int width = plot.Width();
    // Capped only on the right; a high-pass at or left of the plot's left edge is handled next,
    // and a low-pass is held by the limits below.
    const int x = std::min(pointer.x - state.grab.x - dsp::kPlotLeft, width);
    if (highPass && x <= 0) {
        filter.SetFrequency(kMinFrequency, true);  // at the left edge the high-pass is off
        followers.Tell(filter, kMinFrequency);
        return true;
    }
    int hz = dsp::XToFreq(x, width);
    // Compared before the limits are applied, so while the pointer sits past limitHz each move is
    // still reported as a change, even though the stored frequency stays at the limit.
    if (hz == filter.GetFrequency()) {
        return false;
    }
    if (highPass) {
        // With highPassToTop the high-pass can pass the low-pass only by reaching kMaxFrequency
        // exactly; any frequency between limitHz and the top snaps back to limitHz.
        if (range.highPassToTop && hz > limitHz) {
            hz = hz == kMaxFrequency ? kMaxFrequency : limitHz;
        } else {
            hz = std::min(hz, limitHz);
        }
        // Applied after the channel limit, so in class 6 a high-pass stops at 1000 Hz even when
        // the low-pass sits higher.
        hz = std::min(hz, range.highPassMax);
    } else {
        // Example in class 6: a low-pass dragged to 3000 Hz with a high-pass at 100 Hz is set to
        // max(3000, 100, 5000) = 5000 Hz.
        hz = std::max({hz, limitHz, range.lowPassMin});
    }
    filter.SetFrequency(hz, true);
    followers.Tell(filter, hz);
    return true;
}
