#pragma once

#include <optional>
#include <string_view>

#include "measure/GridCurve.h"

namespace measure {

// The built-in targets: flat, and a car curve with a bass lift and a gentle fall in the treble.
enum class BuiltInTarget { Flat, Car };

GridCurve BuiltInTargetCurve(BuiltInTarget target);

// "flat" or "car"; nothing for another word.
std::optional<BuiltInTarget> BuiltInTargetNamed(std::string_view name);
std::string_view BuiltInTargetName(BuiltInTarget target);

}  // namespace measure
