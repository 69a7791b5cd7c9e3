#include "dsp/FilterResponse.h"

#include "dsp/FilterDesign.h"
#include "dsp/ResponseEval.h"

namespace dsp {

bool FilterResponse::SetParams(const FilterParams& p) {
    const bool changed = m_version == 0 || !SameResponse(p, m_params);
    m_params = p;
    if (changed) {
        m_stale = true;
    }
    return changed;
}

void FilterResponse::Refresh() {
    if (!m_stale) {
        return;
    }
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

const Cascade& FilterResponse::Sections() {
    Refresh();
    return m_sections;
}

const Response& FilterResponse::Values() {
    Refresh();
    return m_values;
}

std::uint64_t FilterResponse::Version() {
    Refresh();
    return m_version;
}

bool FilterResponse::IsFlat() {
    Refresh();
    return m_sections.Empty();
}

}  // namespace dsp
