/*
 * Creates the route's single music input record and returns it by index, with the index checked by
 * assert in debug builds.
 */
#include "model/KTV_MusicRoute.h"

#include <cassert>

CKTV_MusicRoute::CKTV_MusicRoute() {
    records_.push_back(std::make_unique<CMusic_InData>());
}

CMusic_InData& CKTV_MusicRoute::GetAt(int i) {
    assert(i >= 0 && i < GetSize());
    return *records_[static_cast<std::size_t>(i)];
}

const CMusic_InData& CKTV_MusicRoute::GetAt(int i) const {
    assert(i >= 0 && i < GetSize());
    return *records_[static_cast<std::size_t>(i)];
}
