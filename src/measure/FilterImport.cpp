/*
 * Plans an import of filter text onto a channel's bands, and exports bands back to filter text;
 * both are ordered by rising frequency. PlanImport matches each filter with MatchFilter and fails
 * as a whole on the first filter out of tolerance. A plan is therefore only returned when every
 * filter fits.
 */
#include "measure/FilterImport.h"

#include <fmt/format.h>

#include <algorithm>

#include "measure/NumberText.h"
#include "measure/StandardFilter.h"

namespace measure {

std::variant<ImportPlan, MeasureError> PlanImport(const FilterText& text, int bandCount, double toleranceDb) {
    if (static_cast<int>(text.filters.size()) > bandCount) {
        return FileError(
            fmt::format("{} filters, but the channel has {} bands", text.filters.size(), bandCount),
            fmt::format("{} 个滤波器, 但该通道只有 {} 个频段", text.filters.size(), bandCount));
    }
    std::vector<TextFilter> sorted = text.filters;
    // stable_sort keeps filters with equal Fc in their text order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TextFilter& a, const TextFilter& b) { return a.fc < b.fc; });
    ImportPlan plan;
    plan.preampDb = text.preampDb;
    plan.skippedLines = text.skippedLines;
    for (const TextFilter& filter : sorted) {
        const BandMatch match = MatchFilter(filter);
        // Only the largest difference is tested, not the rms.
        if (match.distance.max > toleranceDb) {
            return LineError(
                filter.line,
                fmt::format("{} {} Hz Q {}: the closest band differs from it by {} dB, more than {} dB "
                            "(the unit's bands are 0.09..3 octaves wide)",
                            TypeWord(filter.type), FormatFixed(filter.fc, 1),
                            FormatFixed(EffectiveQ(filter), 3), FormatFixed(match.distance.max, 1),
                            FormatFixed(toleranceDb, 1)),
                fmt::format("{} {} Hz Q {}: 最接近的频段与其相差 {} dB, 超过 {} dB", TypeWord(filter.type),
                            FormatFixed(filter.fc, 1), FormatFixed(EffectiveQ(filter), 3),
                            FormatFixed(match.distance.max, 1), FormatFixed(toleranceDb, 1)));
        }
        // The band index is the filter's position after sorting, so band 0 holds the lowest Fc.
        plan.filters.push_back({filter, match, static_cast<int>(plan.bands.size())});
        plan.bands.push_back(match.band);
    }
    return plan;
}

std::vector<TextFilter> ExportBands(std::span<const BandSetting> bands) {
    std::vector<TextFilter> out;
    for (const BandSetting& b : bands) {
        // Kinds numbered above kKindHighShelf have no filter text type and are left out.
        if (b.IsFlat() || b.kind > kKindHighShelf) {
            continue;
        }
        out.push_back(ExportBand(b));
    }
    // Sorted by the exported Fc, which is the designed frequency, not by band order.
    std::stable_sort(out.begin(), out.end(),
                     [](const TextFilter& a, const TextFilter& b) { return a.fc < b.fc; });
    return out;
}

}  // namespace measure
