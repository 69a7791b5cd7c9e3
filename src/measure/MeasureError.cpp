#include "measure/MeasureError.h"

#include <fmt/format.h>

namespace measure {

MeasureError LineError(int line, const std::string& en, const std::string& zh) {
    return {line, fmt::format("line {}: {}", line, en), fmt::format("第 {} 行: {}", line, zh)};
}

MeasureError FileError(const std::string& en, const std::string& zh) {
    return {0, en, zh};
}

}  // namespace measure
