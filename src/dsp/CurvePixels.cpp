/*
 * Maps a response's grid points to control pixels: x from frequency and plot width, and y from dB
 * and plot height. Each is kept as a whole pixel and as an unrounded float. A single filter's
 * response can also be mapped to an outline closed along the 0 dB line.
 */
#include "dsp/CurvePixels.h"

#include "dsp/PixelMap.h"
#include "dsp/Vectorise.h"

namespace dsp {

void MapCurveX(int width, CurvePoints& points, CurvePointsF& pointsF) {
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        points[i].x = FreqToX(kFrequencyGrid[i], width) + kPlotLeft;
        pointsF[i].x = static_cast<float>(FreqToXF(kFrequencyGrid[i], width) + kPlotLeft);
    }
}

DSP_VECTOR_CLONES void MapCurveY(const Response& db, int height, CurvePoints& points, CurvePointsF& pointsF) {
    // DbToY and DbToYF written out, into plain arrays first so that loop vectorises; the points
    // are then filled in a simple copy.
    const double scale = height / 40.0;
    std::array<int, kGridPoints> y;
    std::array<float, kGridPoints> yf;
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        const double v = scale * (kMaxGainDb - db[i]);
        yf[i] = static_cast<float>(v + kPlotTop);
        y[i] = TruncToPixel(v + 0.5) + kPlotTop;
    }
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        points[i].y = y[i];
        pointsF[i].y = yf[i];
    }
}

FilterOutline MapOutline(const Response& db, int width, int height) {
    FilterOutline outline{};
    const int zeroY = DbToY(0.0, height) + kPlotTop;
    // Both ends sit on the 0 dB line at the plot's left and right edges, so filling covers the
    // area between the curve and 0 dB.
    outline.front() = {kPlotLeft, zeroY};
    outline.back() = {width + kPlotLeft, zeroY};
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        // Shifted by one, after the leading end point.
        outline[i + 1] = {FreqToX(kFrequencyGrid[i], width) + kPlotLeft, DbToY(db[i], height) + kPlotTop};
    }
    return outline;
}

}  // namespace dsp
