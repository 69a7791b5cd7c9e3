#pragma once

#include <variant>
#include <vector>

#include "measure/BandMatcher.h"
#include "measure/FilterText.h"

namespace measure {

// The largest difference, over 25 Hz .. 16 kHz, an imported filter's band may have from its curve.
inline constexpr double kImportToleranceDb = 1.5;

// One filter of the text and the band it becomes.
struct ImportedFilter {
    TextFilter filter;
    BandMatch match;
    int band = 0;  // 0-based band of the channel
};

// What an import does to a channel: its first bands in rising frequency, the rest flat.
struct ImportPlan {
    std::vector<BandSetting> bands;
    std::vector<ImportedFilter> filters;  // in band order
    std::optional<double> preampDb;       // read, not applied: the channel gain stays the installer's
    int skippedLines = 0;
};

// Maps every filter onto the band closest to its curve. Refuses, naming the filter's line, when
// there are more filters than bands or a filter's closest band differs from it by more than the
// tolerance.
std::variant<ImportPlan, MeasureError> PlanImport(const FilterText& text, int bandCount,
                                                  double toleranceDb = kImportToleranceDb);

// The filter text of a channel's active bands (kinds peaking and shelf, not flat), rising.
std::vector<TextFilter> ExportBands(std::span<const BandSetting> bands);

}  // namespace measure
