/*
 * Owns the music input records through unique pointers, so a reference returned by GetAt points
 * into a record the route owns; copying is disabled, leaving each record one owner.
 */
#pragma once

#include <memory>
#include <vector>

#include "model/Music_InData.h"

// The music input records; the unit has one (channel 2).
class CKTV_MusicRoute {
public:
    CKTV_MusicRoute();
    CKTV_MusicRoute(const CKTV_MusicRoute&) = delete;
    CKTV_MusicRoute& operator=(const CKTV_MusicRoute&) = delete;

    int GetSize() const { return static_cast<int>(records_.size()); }
    CMusic_InData& GetAt(int i);
    const CMusic_InData& GetAt(int i) const;

private:
    std::vector<std::unique_ptr<CMusic_InData>> records_;
};
