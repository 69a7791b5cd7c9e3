/*
 * Converts between frequency or gain and plot pixels: frequency maps to x on a log scale from
 * kMinFrequency, gain maps to y linearly down from kMaxGainDb, and the inverse mappings clamp or
 * round.
 */
#include "dsp/PixelMap.h"

#include <algorithm>
#include <cmath>

#include "dsp/DspDefine.h"

namespace dsp {
namespace {

constexpr double kDbSpan = 40.0;

// Integer division: width 600 gives 200 pixels per decade, and width 2 gives 0, which XToFreq
// treats as a plot with no extent.
double PixelsPerDecade(int width) {
    return width / 3;
}

}  // namespace

double FreqToXF(double hz, int width) {
    return std::log10(hz / kMinFrequency) * PixelsPerDecade(width);
}

int FreqToX(double hz, int width) {
    return TruncToPixel(FreqToXF(hz, width));
}

double DbToYF(double db, int height) {
    return height / kDbSpan * (kMaxGainDb - db);
}

int DbToY(double db, int height) {
    return TruncToPixel(DbToYF(db, height) + 0.5);
}

int XToFreq(int x, int width) {
    const double decade = PixelsPerDecade(width);
    if (decade <= 0.0) {
        return kMinFrequency;
    }
    const double hz = kMinFrequency * std::pow(10.0, x / decade);
    return static_cast<int>(
        std::clamp(hz, static_cast<double>(kMinFrequency), static_cast<double>(kMaxFrequency)));
}

double YToDb(int y, int height) {
    if (height <= 0) {
        return 0.0;
    }
    return std::round(kMaxGainDb - kDbSpan * y / height);
}

}  // namespace dsp
