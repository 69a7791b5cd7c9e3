#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/BlockLayout.h"
#include "model/DataDefine.h"
#include "model/KTVEQ.h"

// The effect record: three bands, two crossovers, eleven parameter bytes and a name, mirrored in the
// effect area of the image (its first 96 bytes travel as block type 10, always whole).
class CEffect_Data {
public:
    static constexpr int kBlockType = 10;
    static constexpr int kParamCount = static_cast<int>(EffectBlock::kParamCount);

    CEffect_Data();
    CEffect_Data(const CEffect_Data&) = delete;
    CEffect_Data& operator=(const CEffect_Data&) = delete;

    // Setters raise the record's pending flag, which nothing scans: the block is sent whole.
    void SetName(const std::string& name);  // UTF-8; what the unit cannot show becomes '?'
    void SetParam(int index, std::uint8_t value);
    void SetColors(ColorRef color, Argb argb);

    std::string GetName() const;  // UTF-8
    std::uint8_t GetParam(int index) const;
    int GetItem(int index) const;  // the record's three item numbers 11, 9, 10
    bool GetPending() const;
    ColorRef GetColor() const;
    Argb GetArgb() const;

    CKTVEQ& GetEQ() { return m_EQ; }
    const CKTVEQ& GetEQ() const { return m_EQ; }
    int GetBandCount() const { return m_EQ.GetBandCount(); }
    CFilter& GetBand(int i);
    CFilter& GetHighPass() { return m_EQ.GetHighPass(); }
    CFilter& GetLowPass() { return m_EQ.GetLowPass(); }

    // Loads from / writes into the effect area (image offsets 32..183).
    void ApplyImage(ConstEffectBlockSpan block);
    void WriteAll(EffectBlockSpan block);
    void ClearPending(bool value);
    void SetBypassAll(bool flag);

private:
    // In the unit's character set, as the image holds it, so a name the program never
    // touched goes back byte for byte.
    std::string m_strName = "Effect";
    std::array<std::uint8_t, EffectBlock::kParamCount> m_nParams = EffectBlock::kParamDefaults;
    std::array<int, 3> m_nItems = {11, 9, 10};
    CKTVEQ m_EQ;
    bool m_bPending = false;
    ColorRef m_crColor = 0;
    Argb m_argbColor = kOpaqueBlack;
};
