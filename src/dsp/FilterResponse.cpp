/*
 * Redesigns the curve lazily: SetParams marks it stale, and Evaluate runs from Refresh on the next
 * read.
 */
#include "dsp/FilterResponse.h"

#include "dsp/FilterDesign.h"
#include "dsp/ResponseEval.h"

namespace dsp {

bool FilterResponse::SetParams(const FilterParams& p) {
    // version_ 0 means never evaluated, so the first call always counts as a change.
    const bool changed = version_ == 0 || !SameResponse(p, params_);
    params_ = p;
    if (changed) {
        stale_ = true;
        if (changes_) {
            ++*changes_;
        }
    }
    return changed;
}

void FilterResponse::Evaluate() {
    stale_ = false;
    Cascade sections = DesignFilter(params_);
    // An unchanged cascade keeps values_, previous_ and version_.
    if (version_ > 0 && sections == sections_) {
        return;  // e.g. a flat band moved: nothing to draw differently
    }
    sections_ = sections;
    previous_ = values_;
    EvaluateCascade(sections_, values_);
    ++version_;
}

}  // namespace dsp
