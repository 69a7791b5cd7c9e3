#include "dsp/FilterResponse.h"

#include "dsp/FilterDesign.h"
#include "dsp/ResponseEval.h"

namespace dsp {

bool FilterResponse::SetParams(const FilterParams& p) {
    const bool changed = m_version == 0 || !SameResponse(p, m_params);
    m_params = p;
    if (changed) {
        m_stale = true;
        if (m_changes) {
            ++*m_changes;
        }
    }
    return changed;
}

void FilterResponse::Evaluate() {
    m_stale = false;
    Cascade sections = DesignFilter(m_params);
    if (m_version > 0 && sections == m_sections) {
        return;  // e.g. a flat band moved: nothing to draw differently
    }
    m_sections = sections;
    m_previous = m_values;
    EvaluateCascade(m_sections, m_values);
    ++m_version;
}

}  // namespace dsp
