#pragma once

#include "model/KTV_InData.h"

// The music input ("Music 1", block type 2, channel 2). Its basic and gate items are the inputs'
// only items the change tracker sends on their own.
class CMusic_InData : public CKTV_InData {
public:
    static constexpr int kBlockType = 2;

    CMusic_InData();

    int GetBlockType() const override { return kBlockType; }

protected:
    // The music block's level and switch bytes belong to the unit; they pass through untouched.
    void WriteOwnBasic(InBlockSpan) const override {}
    void LoadOwnBasic(ConstInBlockSpan) override {}
};
