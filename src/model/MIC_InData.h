#pragma once

#include <cstdint>

#include "model/KTV_InData.h"

// The microphone input ("Mic 1", block type 1, channel 0). Besides the shared input items it has a
// level step (0 = off) and a switch byte in its basic item.
class CMIC_InData : public CKTV_InData {
public:
    static constexpr int kBlockType = 1;

    CMIC_InData();

    int GetBlockType() const override { return kBlockType; }

    void SetLevel(std::uint8_t step);
    void SetSwitch(std::uint8_t value);
    std::uint8_t GetLevel() const;
    std::uint8_t GetSwitch() const;

protected:
    void WriteOwnBasic(InBlockSpan block) const override;
    void LoadOwnBasic(ConstInBlockSpan block) override;

private:
    std::uint8_t m_nLevel = 0;
    std::uint8_t m_nSwitch = 1;
};
