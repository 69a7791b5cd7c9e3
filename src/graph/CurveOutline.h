#pragma once

#include <QPainterPath>
#include <cstdint>

#include "dsp/CurvePixels.h"

// The area a channel curve's 2-pixel line covers, stroked once and kept while the curve's points
// stay the same: a repaint then only fills it, and a drag step strokes only the curve it changed.
class CurveOutline {
public:
    // The outline of a line through the points; stroked afresh only when they changed.
    const QPainterPath& For(const dsp::CurvePointsF& points);
    // Changes whenever the outline is stroked afresh.
    std::uint64_t Version() const { return version_; }

private:
    dsp::CurvePointsF points_{};
    QPainterPath outline_;
    bool stroked_ = false;
    std::uint64_t version_ = 0;
};
