/*
 * Places a filter's drag handle, caption box and, for bands, the two bandwidth handles in control
 * coordinates. LayoutHandles picks the band or crossover layout from layoutMode. The band layout
 * puts the handle at (frequency, gain) and clamps it into the plot. It then offsets the handle by
 * the plot origin, sets the caption beside it and above or below, and finally derives the
 * bandwidth handles from the handle's centre. The crossover layout puts its handle at a fixed dB
 * level for each kind.
 */
#include "dsp/HandleLayout.h"

#include <algorithm>
#include <cmath>

#include "dsp/PixelMap.h"

namespace dsp {
namespace {

// Caption box sizes: {needed room right of the handle, width when pushed to the right edge,
// extra width right of the handle otherwise}.
struct CaptionShape {
    int room;
    int pinnedWidth;
    int extra;
};
constexpr CaptionShape kPeakingCaption = {200, 200, 210};
constexpr CaptionShape kShelfCaption = {110, 116, 90};
constexpr CaptionShape kCrossoverCaption = {50, 66, 50};

constexpr int kCaptionDrop = 25;
constexpr int kCaptionFlipMargin = 15;
constexpr int kWidthHandleLevel = 10;
constexpr int kRightWidthOffset = kPlotLeft + 4;
constexpr int kLeftWidthOffset = kPlotLeft - 17;
constexpr double kHighPassHandleDb = -12.0;
constexpr double kLowPassHandleDb = -15.0;

// The handle is already offset by kPlotLeft, hence the comparison with width + kPlotLeft. Without
// room on the right the caption is pinned to the right edge.
void PlaceCaption(const Rect& handle, int width, const CaptionShape& shape, Rect& caption) {
    if (handle.right + shape.room > width + kPlotLeft) {
        caption.right = width + kPlotLeft;
        caption.left = caption.right - shape.pinnedWidth;
    } else {
        caption.left = handle.left;
        caption.right = handle.right + shape.extra;
    }
}

}  // namespace

void LayoutBandHandles(const FilterParams& p, int width, int height, FilterBoxes& boxes) {
    // A flat or bypassed band's handle sits on the 0 dB line.
    const double gain = p.BypassedOrFlat() ? 0.0 : p.gain;
    int x = FreqToX(p.frequency, width) - kBandHandleHalf;
    int y = DbToY(gain, height) - kBandHandleHalf;
    // The handle may hang half off the left edge. Bands with index 9 or above are pulled fully
    // inside at x = 0 instead.
    x = std::max(x, -kBandHandleHalf);
    y = std::max(y, 0);
    if (x <= 0 && p.bandIndex >= 9) {
        x = 0;
    }
    int right = x + kBandHandleSize;
    int bottom = y + kBandHandleSize;
    // Clamped in plot coordinates, before the offset, so the handle never extends past the plot's
    // right or bottom.
    if (right > width) {
        right = width;
        x = width - kBandHandleSize;
    }
    if (bottom > height) {
        bottom = height;
        y = height - kBandHandleSize;
    }
    Rect& h = boxes.handle;
    h = {x, y, right, bottom};
    h.Offset(kPlotLeft, kPlotTop);

    Rect& c = boxes.caption;
    PlaceCaption(h, width, p.kind == kKindPeaking ? kPeakingCaption : kShelfCaption, c);
    // Near the bottom of the plot the caption goes kCaptionDrop pixels above the handle instead of
    // below.
    if (h.bottom >= height - kCaptionFlipMargin) {
        c.top = h.top - kCaptionDrop;
        c.bottom = h.bottom - kCaptionDrop;
    } else {
        c.top = h.top + kCaptionDrop;
        c.bottom = h.bottom + kCaptionDrop;
    }
    LayoutBandwidthHandles(p, width, boxes);
}

void LayoutBandwidthHandles(const FilterParams& p, int width, FilterBoxes& boxes) {
    const Point c = boxes.handle.Center();
    // Uses the set gain, not the flat-adjusted one: gains of 0 and above put the handles at larger
    // y, cuts at smaller y.
    const int yq = p.gain >= 0.0 ? c.y + kWidthHandleLevel : c.y - kWidthHandleLevel;
    // Band edges are the frequency times and divided by 2^bandwidth, e.g. 0.2 octaves at 1000 Hz
    // gives about 1149 Hz and 871 Hz.
    const double spread = std::pow(2.0, p.bandwidth);
    const int xh = FreqToX(p.frequency * spread, width);
    const int xl = FreqToX(p.frequency / spread, width);
    boxes.rightWidth = {xh + kRightWidthOffset, yq - kWidthHandleHalfHeight,
                        xh + kRightWidthOffset + kWidthHandleWidth, yq + kWidthHandleHalfHeight};
    boxes.leftWidth = {xl + kLeftWidthOffset, yq - kWidthHandleHalfHeight,
                       xl + kLeftWidthOffset + kWidthHandleWidth, yq + kWidthHandleHalfHeight};
}

void LayoutCrossoverHandle(const FilterParams& p, int width, int height, FilterBoxes& boxes) {
    const bool highPass = p.kind == kKindHighPass;
    int x = FreqToX(p.frequency, width) - kBandHandleHalf;
    // The y position is not clamped; it comes from a fixed -12 dB for high-pass and -15 dB for
    // low-pass.
    const int y = DbToY(highPass ? kHighPassHandleDb : kLowPassHandleDb, height);
    x = std::max(x, -kBandHandleHalf);
    int right = x + kBandHandleSize;
    // Unlike band handles, a crossover handle may hang half past the right edge.
    if (right > width + kBandHandleHalf) {
        right = width + kBandHandleHalf;
        x = right - kBandHandleSize;
    }
    Rect& h = boxes.handle;
    h = {x, y, right, y + kBandHandleSize};
    h.Offset(kPlotLeft, kPlotTop);

    Rect& c = boxes.caption;
    PlaceCaption(h, width, kCrossoverCaption, c);
    if (highPass) {
        c.top = h.top + 15;
        c.bottom = h.bottom + 25;
    } else {
        c.top = h.top - 15;
        c.bottom = h.bottom + 20;
    }
}

void LayoutHandles(const FilterParams& p, int width, int height, FilterBoxes& boxes) {
    if (p.layoutMode == FilterLayout::kCrossover) {
        LayoutCrossoverHandle(p, width, height, boxes);
    } else {
        LayoutBandHandles(p, width, height, boxes);
    }
}

}  // namespace dsp
