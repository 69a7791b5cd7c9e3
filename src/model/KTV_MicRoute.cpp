/*
 * Creates the route's single microphone record and returns it by index, with the index checked by
 * assert in debug builds.
 */
#include "model/KTV_MicRoute.h"

#include <cassert>

CKTV_MicRoute::CKTV_MicRoute() {
    records_.push_back(std::make_unique<CMIC_InData>());
}

CMIC_InData& CKTV_MicRoute::GetAt(int i) {
    assert(i >= 0 && i < GetSize());
    return *records_[static_cast<std::size_t>(i)];
}

const CMIC_InData& CKTV_MicRoute::GetAt(int i) const {
    assert(i >= 0 && i < GetSize());
    return *records_[static_cast<std::size_t>(i)];
}
