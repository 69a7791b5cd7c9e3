#include "measure/TargetCurve.h"

#include <cmath>

#include "measure/NumberText.h"

namespace measure {
namespace {

// Car curve: a lift of kBassLiftDb below kBassCornerHz (half of it at the corner), and a fall of
// kTrebleFallDbPerOctave above kTrebleCornerHz, both eased in over about an octave.
constexpr double kBassLiftDb = 6.0;
constexpr double kBassCornerHz = 80.0;
constexpr double kBassSteepness = 1.5;
constexpr double kTrebleCornerHz = 1000.0;
constexpr double kTrebleFallDbPerOctave = 0.8;
constexpr double kTrebleEase = 2.0;

double CarDb(double hz) {
    const double bass = kBassLiftDb / 2.0 * (1.0 - std::tanh(kBassSteepness * std::log2(hz / kBassCornerHz)));
    const double octaves = std::log2(hz / kTrebleCornerHz);
    const double treble = -kTrebleFallDbPerOctave * std::log1p(std::exp(kTrebleEase * octaves)) / kTrebleEase;
    return bass + treble;
}

}  // namespace

GridCurve BuiltInTargetCurve(BuiltInTarget target) {
    GridCurve curve = GridCurve::Flat();
    if (target == BuiltInTarget::Car) {
        for (std::size_t i = 0; i < kGridPoints; ++i) {
            curve.db[i] = CarDb(kFrequencyGrid[i]);
        }
    }
    return curve;
}

std::optional<BuiltInTarget> BuiltInTargetNamed(std::string_view name) {
    if (SameWord(name, "flat")) {
        return BuiltInTarget::Flat;
    }
    if (SameWord(name, "car")) {
        return BuiltInTarget::Car;
    }
    return std::nullopt;
}

std::string_view BuiltInTargetName(BuiltInTarget target) {
    return target == BuiltInTarget::Car ? "car" : "flat";
}

}  // namespace measure
