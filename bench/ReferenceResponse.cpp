/*
 * Computes each filter's response in dB at the 241 grid frequencies by designing its sections and
 * then evaluating each section's magnitude directly. The responses are then turned into pixel
 * outlines and a channel sum. DesignIt returns up to four sections, and FilterResponseDb adds
 * their dB values. Channel::SetGraphRect must run first: it stores the size in every filter, lays
 * out every x, then calls each UpdateResponse and finally UpdateCurve.
 */
#include "ReferenceResponse.h"

#include <cmath>

namespace ref {
namespace {

// The defaults (a0 = b0 = 1, the rest 0) pass the signal unchanged.
struct Section {
    double a0 = 1, a1 = 0, a2 = 0, b0 = 1, b1 = 0, b2 = 0;
};

// add has no bound check, so no design may add more than four sections; the four-column tables
// keep to that.
struct Design {
    Section s[4];
    int n = 0;
    void add(const Section& x) { s[n++] = x; }
};

// Assumes the grid ascends. A tie goes to the upper value, a value below the grid gives the first
// point and a value above gives the last. With neighbours 100 and 110, 105 gives 110 and 104 gives
// 100.
double Nearest(int hz) {
    for (int i = 0; i < 241; ++i) {
        if (kFrequencyGrid[i] >= hz) {
            if (i == 0)
                return kFrequencyGrid[0];
            if (hz - kFrequencyGrid[i - 1] >= kFrequencyGrid[i] - hz)
                return kFrequencyGrid[i];
            return kFrequencyGrid[i - 1];
        }
    }
    return kFrequencyGrid[240];
}

// Design values, typed in independently of the production tables.
const double LR[7][4] = {{1.0, 0, 0, 0},
                         {1.0, 0.70422535211, 0, 0},
                         {0.70422535211, 0.70422535211, 0, 0},
                         {1.0, 0.62, 0.62, 0},
                         {1.0, 0.5, 0.5, 0},
                         {1.0, 0.453134315, 0.92592592593, 0.453134315},
                         {0.92592592593, 0.373134315, 0.92592592593, 0.373134315}};
const double BW[7][4] = {{0.70422535, 0, 0, 0},
                         {1.0, 0.5, 0, 0},
                         {0.92592593, 0.38167939, 0, 0},
                         {1.0, 0.8064616129, 0.3086417953, 0},
                         {0.96153846, 0.70422535211, 0.2590673575, 0},
                         {1.0, 0.90909090909, 0.625, 0.2222222222},
                         {0.98039216, 0.83333333, 0.55555556, 0.1953125}};
const double BH[7][4] = {{0.70422535, 0, 0, 0},
                         {0.756, 0.72463768, 0, 0},
                         {0.96153846, 0.61728395, 0, 0},
                         {0.6656, 0.8928571428, 0.54347826, 0},
                         {0.980392156, 0.819672131, 0.490196, 0},
                         {0.5937, 0.943396226415, 0.757575757576, 0.4424778761},
                         {0.98039216, 0.89285714, 0.70422535, 0.40650406}};
const double BHdiv[7] = {1.2683112435, 1.2854981442, 1.5006420029, 1.3854981442,
                         1.5554981442, 1.5554981442, 1.679120141};
const double BLu[7][4] = {{1.0, 0, 0, 0},
                          {0.5693712514, 0.430628846, 0, 0},
                          {0.369, 0.6278294896, 0, 0},
                          {0.6656, 1.1402, 0.6216, 0},
                          {1.2217, 0.9686, 0.5131, 0},
                          {0.5937, 1.0944, 0.8304, 0.4332},
                          {0.117235677, 0.226516664, 0.3067559, 0.3494916166}};
const double BLv[7][4] = {{0.3333333333, 0, 0, 0},
                          {0.154812441, 0, 0, 0},
                          {0.087858766, 0.109408, 0, 0},
                          {0, 0.4128, 0.3245, 0},
                          {0.3887, 0.3505, 0.2756, 0},
                          {0, 0.3395, 0.3011, 0.2381},
                          {0.02064747, 0.0259273886, 0.0294683265, 0.031272257}};
const double BLdiv[7] = {1.3616541287, 1.75567236868, 2.1139176749, 1.0, 1.0, 1.0, 3.17961723751};

// An empty design means flat 0 dB. Kinds 0..2 give one section unless bypassed or flat, and kinds
// 1 and 2 also give none for an unknown slope or zero gain. Kinds 3 and 4 give one section per
// nonzero table entry, and other kinds give nothing.
Design DesignIt(const dsp::FilterParams& p) {
    Design d;
    if (p.kind == 0 || p.kind == 1 || p.kind == 2) {
        if (p.bypass || p.flat)
            return d;
        if (p.kind == 0) {
            double f0 = Nearest(p.frequency);
            // A squared is the linear gain, and alpha scales the numerator by A and the
            // denominator by 1/A, so at w0 the ratio is A squared: the centre sits at p.gain dB.
            double A = std::pow(10.0, p.gain / 40.0);
            double w0 = f0 * 6.544985e-05;
            double s = std::sin(w0);
            double alpha = s * std::sinh(0.60314718 * p.bandwidth * w0 / s);
            Section x;
            x.b0 = 1 + alpha * A;
            x.b1 = -2 * std::cos(w0);
            x.b2 = 1 - alpha * A;
            x.a0 = 1 + alpha / A;
            x.a1 = -2 * std::cos(w0);
            x.a2 = 1 - alpha / A;
            d.add(x);
            return d;
        }
        double factor, S;
        if (p.kind == 1 && p.slope == 0) {
            factor = 2.0, S = 0.5;
        } else if (p.kind == 1 && p.slope == 1) {
            factor = 1.2727272727, S = 1.3;
        } else if (p.kind == 2 && p.slope == 0) {
            factor = 0.4545454546, S = 0.5;
        } else if (p.kind == 2 && p.slope == 1) {
            factor = 0.76923076923, S = 1.3;
        } else {
            return d;
        }
        // Zero gain makes A = 1, where numerator and denominator coincide.
        if (p.gain == 0)
            return d;
        double w0 = p.frequency * factor * 6.544985e-05;
        double A = std::pow(10.0, p.gain / 40.0);
        double alpha = std::sin(w0) / 2 * std::sqrt((A + 1 / A) * (1 / S - 1) + 2);
        double B = 2 * std::sqrt(A) * alpha;
        double c = std::cos(w0);
        Section x;
        if (p.kind == 1) {
            x.a0 = (A + 1) + (A - 1) * c + B;
            x.a1 = -2 * ((A - 1) + (A + 1) * c);
            x.a2 = (A + 1) + (A - 1) * c - B;
            x.b0 = A * ((A + 1) - (A - 1) * c + B);
            x.b1 = 2 * A * ((A - 1) - (A + 1) * c);
            x.b2 = A * ((A + 1) - (A - 1) * c - B);
        } else {
            x.a0 = (A + 1) - (A - 1) * c + B;
            x.a1 = 2 * ((A - 1) - (A + 1) * c);
            x.a2 = (A + 1) - (A - 1) * c - B;
            x.b0 = A * ((A + 1) + (A - 1) * c + B);
            x.b1 = -2 * A * ((A - 1) + (A + 1) * c);
            x.b2 = A * ((A + 1) + (A - 1) * c - B);
        }
        d.add(x);
        return d;
    }
    if (p.kind == 3 && (p.frequency == 20 || p.slope == 7))
        return d;
    if (p.kind == 4 && (p.frequency == 20000 || p.slope == 7))
        return d;
    if (p.kind != 3 && p.kind != 4)
        return d;
    int r = p.slope;
    // With altSlopeList, slope 1 reads the row of slope 2.
    if (p.altSlopeList && p.slope == 1)
        r = 2;
    // Keeps the row and family inside the seven-row tables.
    if (r < 0 || r > 6 || p.family < 0 || p.family > 2)
        return d;
    double f = p.frequency;
    // Family 1 designs at a lowered frequency, using the row's divisor from BHdiv for kind 3 and
    // BLdiv for kind 4.
    if (p.family == 1)
        f = f / (p.kind == 3 ? BHdiv[r] : BLdiv[r]);
    double w0 = f * 5.544985e-05;
    double K = std::tan(w0 / 2);
    // The numerator K squared times (1, 2, 1) is zero at the top frequency. Columns whose u is 0
    // are skipped, so row 0 gives one section and row 6 gives four.
    if (p.family == 1 && p.kind == 4) {
        for (int k = 0; k < 4; ++k) {
            double u = BLu[r][k], v = BLv[r][k];
            if (u == 0)
                continue;
            Section x;
            x.a0 = u * K + K * K + v;
            x.a1 = 2 * K * K - 2 * v;
            x.a2 = K * K - u * K + v;
            x.b0 = K * K;
            x.b1 = 2 * K * K;
            x.b2 = K * K;
            d.add(x);
        }
        return d;
    }
    // Each nonzero entry gives one section, so LR row 3 gives three.
    const double* dv = p.family == 0 ? LR[r] : p.family == 2 ? BW[r] : BH[r];
    for (int k = 0; k < 4; ++k) {
        if (dv[k] == 0)
            continue;
        Section x;
        // In rows 1, 3 and 5 the first entry builds a first-order section: kind 3's numerator 1 -
        // z^-1 is zero at DC, and kind 4's K(1 + z^-1) is zero at the top frequency.
        if (k == 0 && (r == 1 || r == 3 || r == 5)) {
            if (p.kind == 3) {
                x.a0 = dv[0] * K + 1;
                x.a1 = dv[0] * K - 1;
                x.a2 = 0;
                x.b0 = 1;
                x.b1 = -1;
                x.b2 = 0;
            } else {
                x.a0 = K + dv[0];
                x.a1 = K - dv[0];
                x.a2 = 0;
                x.b0 = K;
                x.b1 = K;
                x.b2 = 0;
            }
        } else {
            // Kind 3's numerator coefficients sum to zero, which blocks DC. Kind 4's numerator
            // vanishes at z = -1.
            double alpha = std::sin(w0) * dv[k];
            x.a0 = 1 + alpha;
            x.a1 = -2 * std::cos(w0);
            x.a2 = 1 - alpha;
            if (p.kind == 3) {
                x.b0 = (1 + std::cos(w0)) / 2;
                x.b1 = -(1 + std::cos(w0));
                x.b2 = (1 + std::cos(w0)) / 2;
            } else {
                x.b0 = (1 - std::cos(w0)) / 2;
                x.b1 = 1 - std::cos(w0);
                x.b2 = (1 - std::cos(w0)) / 2;
            }
        }
        d.add(x);
    }
    return d;
}

// Maps +20 dB to row 0 and -20 dB to row h, rounding by adding 0.5 before truncating. With h =
// 400, 0 dB gives 200 and +6 dB gives 140.
int DbToY(double db, int h) {
    return static_cast<int>(h / 40.0 * (20 - db) + 0.5);
}
double DbToYF(double db, int h) {
    return h / 40.0 * (20 - db);
}

}  // namespace

void FilterResponseDb(const dsp::FilterParams& p, Curve& out) {
    Design d = DesignIt(p);
    for (int i = 0; i < 241; ++i)
        out[i] = 0;
    for (int k = 0; k < d.n; ++k) {
        Section x = d.s[k];
        // Keeps the divisions finite. The section is then scaled so that a0 is 1.
        if (x.a0 == 0)
            x.a0 = 1e-10;
        double b0 = x.b0 / x.a0, b1 = x.b1 / x.a0, b2 = x.b2 / x.a0, a1 = x.a1 / x.a0, a2 = x.a2 / x.a0;
        for (int i = 0; i < 241; ++i) {
            double w = 6.2831852 * kFrequencyGrid[i] / 96000;
            // These are the numerator and denominator multiplied by e^{jw}, which leaves the
            // magnitude ratio unchanged.
            double NR = b0 * std::cos(w) + b1 + b2 * std::cos(w);
            double NI = b0 * std::sin(w) - b2 * std::sin(w);
            double DR = std::cos(w) + a1 + a2 * std::cos(w);
            double DI = std::sin(w) - a2 * std::sin(w);
            out[i] += 20 * std::log10(std::sqrt((NR * NR + NI * NI) / (DR * DR + DI * DI)));
        }
    }
}

// Only the y of points 1..241 changes; the ends and every x come from SetGraphRect.
void Filter::UpdateResponse() {
    FilterResponseDb(params, response);
    for (int i = 0; i < 241; ++i)
        outline[i + 1].y = DbToY(response[i], height) + 10;
}

// x = log10(f / 20) * (w / 3) + 35, with integer division in w / 3, so w = 600 and f = 2000 give
// 435. The outline ends sit on the 0 dB row at x = 35 and x = w + 35.
void Channel::SetGraphRect(int w, int h) {
    width = w;
    height = h;
    for (Filter& f : filters) {
        f.width = w;
        f.height = h;
        f.outline[0] = {35, DbToY(0, h) + 10};
        f.outline[242] = {w + 35, DbToY(0, h) + 10};
        for (int i = 0; i < 241; ++i) {
            f.outline[i + 1].x = static_cast<int>(std::log10(kFrequencyGrid[i] / 20) * (w / 3)) + 35;
        }
        f.UpdateResponse();
    }
    for (int i = 0; i < 241; ++i) {
        points[i].x = static_cast<int>(std::log10(kFrequencyGrid[i] / 20) * (w / 3)) + 35;
        pointsF[i].x = static_cast<float>(std::log10(kFrequencyGrid[i] / 20) * (w / 3) + 35);
    }
    UpdateCurve();
}

// Sums the stored responses, so each filter's response must already be current. pointsF keeps the
// fraction that points rounds away.
void Channel::UpdateCurve() {
    for (int i = 0; i < 241; ++i) {
        double s = 0;
        for (const Filter& f : filters)
            s += f.response[i];
        sum[i] = s;
        points[i].y = DbToY(s, height) + 10;
        pointsF[i].y = static_cast<float>(DbToYF(s, height) + 10);
    }
}

}  // namespace ref
