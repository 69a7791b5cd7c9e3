/*
 * Keeps the parked side's state and history beside the live ones. Switch swaps the two states and
 * histories, Copy writes into whichever side is named, and Reset forgets both.
 */
#include "model/ABComparison.h"

#include <utility>

ProgramState ABComparison::Switch(const ProgramState& live, EditHistory& history) {
    // On the first switch B starts as a copy of the live tuning, so that switch returns the state
    // just parked.
    if (!parked_) {
        parked_ = live;
        parkedHistory_.Reset(live);
    }
    const ProgramState target = *parked_;
    history.Rebase(live);
    parked_ = live;
    std::swap(history, parkedHistory_);
    history.Rebase(target);
    live_ = Parked();
    return target;
}

std::optional<ProgramState> ABComparison::Copy(Side to, const ProgramState& live, const ActionName& name) {
    if (to == live_) {
        return parked_ ? *parked_ : live;
    }
    if (parked_) {
        parkedHistory_.Record(name, live);
    } else {
        parkedHistory_.Reset(live);
    }
    parked_ = live;
    return std::nullopt;
}

void ABComparison::Reset() {
    live_ = Side::A;
    parked_.reset();
    parkedHistory_.Reset(ProgramState{});
}
