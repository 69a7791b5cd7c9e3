// Handle boxes and captions.

#include <gtest/gtest.h>

#include "dsp/Caption.h"
#include "dsp/CurvePixels.h"
#include "dsp/FilterResponse.h"
#include "dsp/HandleLayout.h"
#include "dsp/PixelMap.h"
#include "support/CommaLocale.h"

namespace {

using dsp::FilterBoxes;
using dsp::FilterParams;
using dsp::Rect;

constexpr int kW = 700;
constexpr int kH = 400;

FilterParams Band(int hz, double gain, int index = 17) {
    FilterParams p;
    p.frequency = hz;
    p.gain = gain;
    p.flat = gain == 0.0;
    p.bandwidth = 1.0;
    p.bandIndex = index;
    return p;
}

FilterBoxes Layout(const FilterParams& p) {
    FilterBoxes b;
    dsp::LayoutHandles(p, kW, kH, b);
    return b;
}

TEST(BandLayout, HandleCaptionAndBandwidthHandles) {
    // x = FreqToX(1000) - 8 = 387, y = DbToY(3) - 8 = 162, then moved by (35, 10).
    const FilterBoxes b = Layout(Band(1000, 3.0));
    EXPECT_EQ(b.handle, (Rect{422, 172, 438, 188}));
    EXPECT_EQ(b.caption, (Rect{422, 197, 648, 213}));
    // Centre (430, 180), gain >= 0 so 10 below; band edges 500 Hz (x 325) and 2000 Hz (x 466).
    EXPECT_EQ(b.rightWidth, (Rect{505, 184, 518, 196}));
    EXPECT_EQ(b.leftWidth, (Rect{343, 184, 356, 196}));
    const FilterBoxes cut = Layout(Band(1000, -3.0));
    EXPECT_EQ(cut.rightWidth.top, cut.handle.Center().y - 10 - 6);
}

TEST(BandLayout, FlatAndBypassedBandsSitOnTheZeroLine) {
    FilterParams bypassed = Band(1000, 6.0);
    bypassed.bypass = true;
    for (const FilterParams& p : {Band(1000, 0.0), bypassed}) {
        const FilterBoxes b = Layout(p);
        EXPECT_EQ(b.handle.Center().y, dsp::DbToY(0, kH) + 10);
    }
}

TEST(BandLayout, EdgesOfThePlot) {
    // Right edge: the box is pushed inside and the caption pinned to the right.
    const FilterBoxes right = Layout(Band(20000, 3.0));
    EXPECT_EQ(right.handle.left, kW - 16 + 35);
    EXPECT_EQ(right.handle.right, kW + 35);
    EXPECT_EQ(right.caption.right, kW + 35);
    EXPECT_EQ(right.caption.left, kW + 35 - 200);
    // Bottom: the box stays inside and the caption goes above the handle.
    const FilterBoxes low = Layout(Band(1000, -20.0));
    EXPECT_EQ(low.handle.bottom, kH + 10);
    EXPECT_EQ(low.caption.top, low.handle.top - 25);
    EXPECT_EQ(low.caption.bottom, low.handle.bottom - 25);
    // Left edge: bands before index 9 may hang half outside, later ones may not.
    EXPECT_EQ(Layout(Band(20, 3.0, 0)).handle.left, -8 + 35);
    EXPECT_EQ(Layout(Band(20, 3.0, 9)).handle.left, 35);
    // Top: a gain above the plot clamps the box to the top.
    EXPECT_EQ(Layout(Band(1000, 20.0)).handle.top, 10);
}

TEST(BandLayout, ShelfCaptionBoxes) {
    FilterParams shelf = Band(1000, 3.0);
    shelf.kind = kKindLowShelf;
    const FilterBoxes b = Layout(shelf);
    EXPECT_EQ(b.caption.left, b.handle.left);
    EXPECT_EQ(b.caption.right, b.handle.right + 90);
    shelf.frequency = 20000;
    const FilterBoxes r = Layout(shelf);
    EXPECT_EQ(r.caption.right, kW + 35);
    EXPECT_EQ(r.caption.left, kW + 35 - 116);
}

TEST(CrossoverLayout, HighPassBelowAndLowPassAbove) {
    FilterParams hp;
    hp.kind = kKindHighPass;
    hp.layoutMode = FilterLayout::kCrossover;
    hp.frequency = 1000;
    const FilterBoxes h = Layout(hp);
    // y = DbToY(-12) = 320, no -8.
    EXPECT_EQ(h.handle, (Rect{422, 330, 438, 346}));
    EXPECT_EQ(h.caption, (Rect{422, 345, 488, 371}));

    FilterParams lp = hp;
    lp.kind = kKindLowPass;
    lp.frequency = 20000;
    const FilterBoxes l = Layout(lp);
    // x = 691, right 707 is within W + 8; y = DbToY(-15) = 350.
    EXPECT_EQ(l.handle, (Rect{726, 360, 742, 376}));
    EXPECT_EQ(l.caption, (Rect{669, 345, 735, 396}));
}

TEST(Caption, TextsPerKind) {
    // The window shows these with the user's locale set; a decimal comma must not appear.
    const ScopedCLocale commaLocale(CommaDecimalLocale());
    ASSERT_TRUE(commaLocale.Ok()) << kNoCommaLocale;
    FilterParams peq = Band(1000, 3.0);
    EXPECT_EQ(dsp::GetCaption(peq), "G:3.0-F:1000-Q:1.414");
    peq.bypass = true;
    EXPECT_EQ(dsp::GetCaption(peq), "G:0.0-F:1000-Q:1.414");
    FilterParams narrow = Band(63, -4.5);
    narrow.bandwidth = 0.09;  // code 4, Q above 10
    EXPECT_EQ(dsp::GetCaption(narrow), "G:-4.5-F:63-Q:16.03");
    FilterParams wide = Band(63, 1.0);
    wide.bandwidth = 3.0;
    EXPECT_EQ(dsp::GetCaption(wide), "G:1.0-F:63-Q:0.404");

    FilterParams low = Band(200, 3.0);
    low.kind = kKindLowShelf;
    low.slope = 1;
    EXPECT_EQ(dsp::GetCaption(low), "Lo 200-12dB/Oct G3.0");
    FilterParams high = Band(5000, -2.5);
    high.kind = kKindHighShelf;
    high.slope = 0;
    EXPECT_EQ(dsp::GetCaption(high), "Hi F:5000-6dB/Oct G:-2.5");
    high.slope = 4;
    EXPECT_EQ(dsp::GetCaption(high), "Hi F:5000- G:-2.5");

    FilterParams xo;
    xo.kind = kKindLowPass;
    xo.frequency = 80;
    EXPECT_EQ(dsp::GetCaption(xo), "F:80");
}

TEST(FilterDisplay, HandlesFollowEveryParameterChangeAndOutlineFollowsTheCurve) {
    // What the graph shows of one filter: its layout and outline from its response's parameters.
    dsp::FilterResponse d;
    auto boxes = [&d] { return Layout(d.Params()); };
    auto outline = [&d] { return dsp::MapOutline(d.Values(), kW, kH); };
    d.SetParams(Band(1000, 3.0));
    EXPECT_EQ(boxes().handle, (Rect{422, 172, 438, 188}));
    EXPECT_EQ(outline().front(), (dsp::Point{35, 210}));
    EXPECT_EQ(outline().back(), (dsp::Point{kW + 35, 210}));
    const int peakY = outline()[1 + 136].y;
    EXPECT_EQ(peakY, dsp::DbToY(3.0, kH) + 10);

    FilterParams off = Band(1000, 3.0);
    off.bypass = true;
    d.SetParams(off);
    EXPECT_EQ(boxes().handle.Center().y, 210);
    EXPECT_EQ(outline()[1 + 136].y, 210);
    EXPECT_EQ(dsp::GetCaption(d.Params()), "G:0.0-F:1000-Q:1.414");
}

}  // namespace
