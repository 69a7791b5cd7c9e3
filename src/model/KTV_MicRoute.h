/*
 * Owns the microphone input records through unique pointers, so a reference returned by GetAt
 * points into a record the route owns; copying the route is disabled.
 */
#pragma once

#include <memory>
#include <vector>

#include "model/MIC_InData.h"

// The microphone input records; the unit has one.
class CKTV_MicRoute {
public:
    CKTV_MicRoute();
    CKTV_MicRoute(const CKTV_MicRoute&) = delete;
    CKTV_MicRoute& operator=(const CKTV_MicRoute&) = delete;

    int GetSize() const { return static_cast<int>(records_.size()); }
    CMIC_InData& GetAt(int i);
    const CMIC_InData& GetAt(int i) const;

private:
    std::vector<std::unique_ptr<CMIC_InData>> records_;
};
