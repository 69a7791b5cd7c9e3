#pragma once

#include <cstdint>

#include "dsp/CurvePixels.h"

class CKTVEQ;

// One channel's curve in control pixels: the EQ set's summed response mapped onto the plot, mapped
// again only when the sum or the plot size changed.
class CurvePlot {
public:
    // Plot width and height in pixels; moves every point.
    void SetPlotSize(int width, int height);
    // Follows the EQ set's summed response; returns true when the points changed.
    bool Update(const CKTVEQ& eq);

    // The points as last updated: x = FreqToX(grid) + 35, y = DbToY(sum) + 10, and the same
    // unrounded for anti-aliased drawing.
    const dsp::CurvePoints& Points() const { return points_; }
    const dsp::CurvePointsF& PointsF() const { return pointsF_; }

private:
    int width_ = 0;
    int height_ = 0;
    bool mapped_ = false;
    const CKTVEQ* eq_ = nullptr;
    std::uint64_t seenVersion_ = 0;
    dsp::CurvePoints points_{};
    dsp::CurvePointsF pointsF_{};
};
