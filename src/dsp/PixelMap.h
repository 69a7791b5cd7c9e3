#pragma once

// Mappings between frequency or gain and plot pixels. W and H are the plot width and height; one
// decade spans W div 3 pixels (20 Hz..20 kHz is three decades) and 40 dB span H pixels (+20 dB at
// the top). Positions are relative to the plot's top-left corner.

namespace dsp {

int FreqToX(double hz, int width);
int DbToY(double db, int height);
double FreqToXF(double hz, int width);
double DbToYF(double db, int height);
int XToFreq(int x, int width);
double YToDb(int y, int height);

// Truncates toward zero like a C cast, but keeps values that cannot be a pixel (overflowing or
// not a number) inside the int range instead of being undefined: such points lie far off the plot
// and are clipped there. Branch-free, so curve loops vectorise.
inline int TruncToPixel(double v) {
    constexpr double kLimit = 1 << 30;
    v = v < kLimit ? v : kLimit;  // also takes NaN
    v = v > -kLimit ? v : -kLimit;
    return static_cast<int>(v);
}

}  // namespace dsp
