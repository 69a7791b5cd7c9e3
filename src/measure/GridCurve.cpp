/*
 * Resamples a measured curve onto the fixed frequency grid. It joins the curve's points with
 * straight lines in log2 frequency, keeps a running trapezoid integral of those lines, and
 * averages the lines over a window around each grid point. LogLines is built once per curve. At
 * and Area each find their segment by binary search, so a window average costs two lookups however
 * many file points it spans. GridCurve marks which grid points received a value.
 */
#include "measure/GridCurve.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace measure {
namespace {

// The straight lines through the points in log2 frequency, and their running integral.
class LogLines {
public:
    // area_[i] is the exact integral of the lines from point 0 to point i, and area_[0] stays 0.
    // Example: log2 frequencies 10 and 11 (1024 and 2048 Hz) at 0 and 2 dB give area_[1] = 1 * (2
    // + 0) / 2 = 1. The curve needs at least two points, because Segment uses size - 2 as the last
    // segment.
    explicit LogLines(const MeasuredCurve& curve) : x_(curve.Size()), y_(curve.db), area_(curve.Size()) {
        for (std::size_t i = 0; i < x_.size(); ++i) {
            x_[i] = std::log2(curve.hz[i]);
        }
        for (std::size_t i = 1; i < x_.size(); ++i) {
            area_[i] = area_[i - 1] + (x_[i] - x_[i - 1]) * (y_[i] + y_[i - 1]) / 2.0;
        }
    }

    double Low() const { return x_.front(); }
    double High() const { return x_.back(); }

    double At(double x) const {
        const std::size_t k = Segment(x);
        const double t = (x - x_[k]) / (x_[k + 1] - x_[k]);
        return y_[k] + t * (y_[k + 1] - y_[k]);
    }

    // Integral from the first point to x (x within the points).
    double Area(double x) const {
        const std::size_t k = Segment(x);
        // Adds the trapezoid from the segment's start to x, whose right-hand height is the level
        // interpolated at x.
        return area_[k] + (x - x_[k]) * (y_[k] + At(x)) / 2.0;
    }

private:
    // The segment [k, k + 1] that holds x.
    std::size_t Segment(double x) const {
        const auto above = std::upper_bound(x_.begin(), x_.end(), x);
        // An x before x_[1] falls in segment 0, and an x at or past the last point falls in the
        // last segment. So At at the last point interpolates with t = 1 rather than reading past
        // the end.
        const auto k = static_cast<std::size_t>(std::max<std::ptrdiff_t>(above - x_.begin(), 1)) - 1;
        return std::min(k, x_.size() - 2);
    }

    std::vector<double> x_;
    std::vector<double> y_;
    std::vector<double> area_;
};

}  // namespace

bool GridCurve::Any() const {
    return std::any_of(valid.begin(), valid.end(), [](bool v) { return v; });
}

GridCurve GridCurve::Flat() {
    GridCurve flat;
    flat.valid.fill(true);
    return flat;
}

GridCurve ResampleToGrid(const MeasuredCurve& curve, int fraction) {
    GridCurve out;
    if (curve.Size() < 2) {
        return out;
    }
    const LogLines lines(curve);
    // Half the window in octaves. Fraction 3 gives 1/6 octave either side, a 1/3-octave window.
    // Fraction 0 or below gives no window, and the point is read straight off the lines.
    const double half = fraction > 0 ? 0.5 / fraction : 0.0;
    for (std::size_t i = 0; i < kGridPoints; ++i) {
        const double x = std::log2(kFrequencyGrid[i]);
        if (x < lines.Low() || x > lines.High()) {
            continue;
        }
        out.valid[i] = true;
        // The window is clipped to the covered range, so near the file's ends the average uses a
        // narrower, one-sided window.
        const double a = std::max(x - half, lines.Low());
        const double b = std::min(x + half, lines.High());
        // A window narrower than 1e-12 octave would divide by almost nothing, so the level is
        // interpolated instead. This happens with fraction 0, or at a grid point exactly on the
        // first or last frequency.
        out.db[i] = b - a > 1e-12 ? (lines.Area(b) - lines.Area(a)) / (b - a) : lines.At(x);
    }
    return out;
}

}  // namespace measure
