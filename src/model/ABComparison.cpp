#include "model/ABComparison.h"

#include <utility>

ProgramState ABComparison::Switch(const ProgramState& live, EditHistory& history) {
    if (!m_parked) {
        m_parked = live;
        m_parkedHistory.Reset(live);
    }
    const ProgramState target = *m_parked;
    history.Rebase(live);
    m_parked = live;
    std::swap(history, m_parkedHistory);
    history.Rebase(target);
    m_live = Parked();
    return target;
}

std::optional<ProgramState> ABComparison::Copy(Side to, const ProgramState& live, const ActionName& name) {
    if (to == m_live) {
        return m_parked ? *m_parked : live;
    }
    if (m_parked) {
        m_parkedHistory.Record(name, live);
    } else {
        m_parkedHistory.Reset(live);
    }
    m_parked = live;
    return std::nullopt;
}

void ABComparison::Reset() {
    m_live = Side::A;
    m_parked.reset();
    m_parkedHistory.Reset(ProgramState{});
}
