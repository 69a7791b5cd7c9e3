#pragma once

#include <Eigen/Core>

#include <vector>

#include "dsp/GridTrig.h"

namespace measure {

// A peaking band between the unit's values: centre (log2 Hz), width (octaves) and gain (dB).
struct SmoothBand {
    double log2Hz = 10.0;
    double octaves = 0.5;
    double gain = 0.0;
};

// The model's peaking curve of a smooth band at the grid frequencies.
void SmoothBandCurve(const SmoothBand& band, dsp::Response& out);

// What the continuous fit matches: at each fitted grid point, the level without the free bands
// (measurement, fixed filters) and the target; the boost limit of the summed bands at the limit
// points; the bounds of the band parameters.
struct FitData {
    std::vector<std::size_t> points;  // grid indexes fitted
    std::vector<double> base;         // measurement + fixed response at those points
    std::vector<double> target;
    std::vector<std::size_t> limitPoints;  // grid indexes where the summed bands must stay <= maxBoost
    dsp::Response fixedBands{};            // bands held as they are (their boost counts against the limit)
    double maxBoostDb = 6.0;
    double dipWeight = 0.5;  // weight of a point below the target (an unfilled dip)
    double lowLog2Hz = 0.0;
    double highLog2Hz = 0.0;
    double minOctaves = 0.09;
    double maxOctaves = 3.0;
    double minGain = -20.0;
    double maxGain = 6.0;
};

// The difference at one fitted point as the fit counts it: below the target (an unfilled dip) it
// weighs less than above (an uncut peak), so cuts are preferred. gradient is its derivative.
struct CountedDifference {
    double value = 0.0;
    double gradient = 0.0;
};
CountedDifference CountDifference(double difference, const FitData& data);

// The least-squares problem of the free bands and the level, for Eigen's Levenberg-Marquardt:
// parameters [level, then per band three bounded values mapped through sines], residuals the
// counted differences at the fitted points and the boost excess at the limit points.
class BandFitProblem {
public:
    BandFitProblem(const FitData& data, int bands);

    int inputs() const { return 1 + 3 * bands_; }
    int values() const { return values_; }
    int operator()(const Eigen::VectorXd& x, Eigen::VectorXd& residuals) const;
    int df(const Eigen::VectorXd& x, Eigen::MatrixXd& jacobian) const;

    // Between the bands and the parameter vector.
    Eigen::VectorXd Encode(double level, const std::vector<SmoothBand>& bands) const;
    std::vector<SmoothBand> Decode(const Eigen::VectorXd& x) const;
    static double Level(const Eigen::VectorXd& x) { return x[0]; }

private:
    SmoothBand Band(const Eigen::VectorXd& x, int j) const;
    void Curves(const Eigen::VectorXd& x) const;

    const FitData& data_;
    int bands_;
    int values_;
    mutable std::vector<dsp::Response> curves_;
    mutable dsp::Response sum_{};
};

}  // namespace measure
