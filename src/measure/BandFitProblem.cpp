/*
 * Poses the fit of free peaking bands plus one overall level as a least-squares problem for
 * Eigen's Levenberg-Marquardt solver. Parameters are the level at index 0, then centre, width and
 * gain for each band, each stored unbounded and mapped into its bounds through a sine. Curves
 * fills curves_ with each band's curve and sum_ with their sum plus the fixed bands. operator()
 * and df both call Curves on their own x before anything else, because both read those caches.
 */
#include "measure/BandFitProblem.h"

#include <algorithm>
#include <cmath>

#include "dsp/FilterDesign.h"
#include "dsp/ResponseEval.h"

namespace measure {
namespace {

// The boost excess weighs this much more than a difference from the target.
constexpr double kLimitWeight = 4.0;
// Step of the forward differences, in the sine-mapped parameters.
constexpr double kStep = 1e-6;

// A bounded value from an unbounded parameter: lo + (hi - lo)(1 + sin u) / 2, and back.
double FromFree(double u, double lo, double hi) {
    // Any u lands inside [lo, hi]: u = 0 gives the midpoint, pi/2 gives hi and -pi/2 gives lo.
    return lo + (hi - lo) * (1.0 + std::sin(u)) / 2.0;
}
double ToFree(double v, double lo, double hi) {
    const double t = std::clamp(2.0 * (v - lo) / (hi - lo) - 1.0, -1.0, 1.0);
    return std::asin(t);
}

}  // namespace

// Overshoot counts fully, while a shortfall is scaled by dipWeight. With the default 0.5, a
// difference of -2 dB counts as -1 with gradient 0.5. A difference of exactly zero takes the
// overshoot branch.
CountedDifference CountDifference(double difference, const FitData& data) {
    if (difference >= 0.0) {
        return {difference, 1.0};
    }
    return {data.dipWeight * difference, data.dipWeight};
}

void SmoothBandCurve(const SmoothBand& band, dsp::Response& out) {
    dsp::EvaluateCascade(dsp::DesignPeakingAt(std::exp2(band.log2Hz), band.gain, band.octaves), out);
}

// data_ is held by reference, so the FitData must outlive the problem.
BandFitProblem::BandFitProblem(const FitData& data, int bands)
    : data_(data),
      bands_(bands),
      values_(static_cast<int>(data.points.size() + data.limitPoints.size())),
      curves_(static_cast<std::size_t>(bands)) {}

SmoothBand BandFitProblem::Band(const Eigen::VectorXd& x, int j) const {
    const auto k = static_cast<Eigen::Index>(1 + 3 * j);
    // The width is interpolated in log space. The middle of the default 0.09..3 octave range (u =
    // 0) is therefore sqrt(0.09 * 3), about 0.52 octaves, not the arithmetic midpoint.
    return {FromFree(x[k], data_.lowLog2Hz, data_.highLog2Hz),
            std::exp(FromFree(x[k + 1], std::log(data_.minOctaves), std::log(data_.maxOctaves))),
            FromFree(x[k + 2], data_.minGain, data_.maxGain)};
}

Eigen::VectorXd BandFitProblem::Encode(double level, const std::vector<SmoothBand>& bands) const {
    Eigen::VectorXd x(inputs());
    x[0] = level;
    for (int j = 0; j < bands_; ++j) {
        const SmoothBand& b = bands[static_cast<std::size_t>(j)];
        const auto k = static_cast<Eigen::Index>(1 + 3 * j);
        x[k] = ToFree(b.log2Hz, data_.lowLog2Hz, data_.highLog2Hz);
        x[k + 1] = ToFree(std::log(b.octaves), std::log(data_.minOctaves), std::log(data_.maxOctaves));
        x[k + 2] = ToFree(b.gain, data_.minGain, data_.maxGain);
    }
    return x;
}

std::vector<SmoothBand> BandFitProblem::Decode(const Eigen::VectorXd& x) const {
    std::vector<SmoothBand> bands;
    for (int j = 0; j < bands_; ++j) {
        bands.push_back(Band(x, j));
    }
    return bands;
}

void BandFitProblem::Curves(const Eigen::VectorXd& x) const {
    // Starting from the fixed bands makes their boost count against maxBoostDb in the limit
    // residuals.
    sum_ = data_.fixedBands;
    for (int j = 0; j < bands_; ++j) {
        dsp::Response& c = curves_[static_cast<std::size_t>(j)];
        SmoothBandCurve(Band(x, j), c);
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            sum_[i] += c[i];
        }
    }
}

int BandFitProblem::operator()(const Eigen::VectorXd& x, Eigen::VectorXd& residuals) const {
    Curves(x);
    const double level = x[0];
    Eigen::Index row = 0;
    for (std::size_t p = 0; p < data_.points.size(); ++p) {
        const double sum = sum_[data_.points[p]];
        residuals[row++] = CountDifference(data_.base[p] + level + sum - data_.target[p], data_).value;
    }
    for (std::size_t k : data_.limitPoints) {
        residuals[row++] = kLimitWeight * std::max(0.0, sum_[k] - data_.maxBoostDb);
    }
    return 0;
}

int BandFitProblem::df(const Eigen::VectorXd& x, Eigen::MatrixXd& jacobian) const {
    Curves(x);
    const double level = x[0];
    const std::size_t fitted = data_.points.size();
    std::vector<double> weight(fitted);
    for (std::size_t p = 0; p < fitted; ++p) {
        weight[p] =
            CountDifference(data_.base[p] + level + sum_[data_.points[p]] - data_.target[p], data_).gradient;
    }
    std::vector<double> limitWeight(data_.limitPoints.size());
    for (std::size_t q = 0; q < data_.limitPoints.size(); ++q) {
        limitWeight[q] = sum_[data_.limitPoints[q]] > data_.maxBoostDb ? kLimitWeight : 0.0;
    }
    jacobian.setZero();
    for (std::size_t p = 0; p < fitted; ++p) {
        // The level adds directly to every fitted difference, so its column is just each point's
        // weight. Limit rows stay zero because sum_ does not include the level.
        jacobian(static_cast<Eigen::Index>(p), 0) = weight[p];
    }
    Eigen::VectorXd moved = x;
    dsp::Response shifted{};
    for (int j = 0; j < bands_; ++j) {
        const dsp::Response& c = curves_[static_cast<std::size_t>(j)];
        for (int d = 0; d < 3; ++d) {
            const auto col = static_cast<Eigen::Index>(1 + 3 * j + d);
            // Moving one of band j's parameters changes only band j, so only its curve is redrawn
            // and compared with the cached one in curves_. The parameter is restored before the
            // next column.
            moved[col] = x[col] + kStep;
            SmoothBandCurve(Band(moved, j), shifted);
            moved[col] = x[col];
            Eigen::Index row = 0;
            for (std::size_t p = 0; p < fitted; ++p) {
                const std::size_t i = data_.points[p];
                jacobian(row++, col) = weight[p] * (shifted[i] - c[i]) / kStep;
            }
            for (std::size_t q = 0; q < data_.limitPoints.size(); ++q) {
                const std::size_t i = data_.limitPoints[q];
                jacobian(row++, col) = limitWeight[q] * (shifted[i] - c[i]) / kStep;
            }
        }
    }
    return 0;
}

}  // namespace measure
