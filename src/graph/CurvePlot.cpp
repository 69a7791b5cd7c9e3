#include "graph/CurvePlot.h"

#include "model/KTVEQ.h"

void CurvePlot::SetPlotSize(int width, int height) {
    if (width == width_ && height == height_) {
        return;
    }
    width_ = width;
    height_ = height;
    dsp::MapCurveX(width, points_, pointsF_);
    mapped_ = false;
}

bool CurvePlot::Update(const CKTVEQ& eq) {
    // The version first: a change between the two reads is then mapped now and seen again next time.
    const std::uint64_t version = eq.GetCurveVersion();
    if (mapped_ && &eq == eq_ && version == seenVersion_) {
        return false;
    }
    dsp::MapCurveY(eq.GetCurveDb(), height_, points_, pointsF_);
    eq_ = &eq;
    seenVersion_ = version;
    mapped_ = true;
    return true;
}
