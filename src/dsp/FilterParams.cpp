/*
 * Compares only the fields the designs read, leaving out graphic, bandIndex and layoutMode, so
 * changes to those never count as response changes.
 */
#include "dsp/FilterParams.h"

namespace dsp {

bool SameResponse(const FilterParams& a, const FilterParams& b) {
    return a.kind == b.kind && a.frequency == b.frequency && a.gain == b.gain && a.flat == b.flat &&
           a.bypass == b.bypass && a.bandwidth == b.bandwidth && a.family == b.family && a.slope == b.slope &&
           a.altSlopeList == b.altSlopeList;
}

}  // namespace dsp
