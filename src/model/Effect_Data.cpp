/*
 * Holds the effect record's name, parameter bytes and EQ under the model mutex, and moves them to
 * and from the image's effect area. ApplyImage decodes the name, parameters, crossovers and bands
 * from the block, and WriteAll encodes them back. The name and parameter setters set the pending
 * flag to the online state. ClearPending sets that flag and steps the EQ's filters with the same
 * value.
 */
#include "model/Effect_Data.h"

#include <algorithm>
#include <cassert>

#include "model/ModelMutex.h"
#include "model/UnitName.h"

CEffect_Data::CEffect_Data() {
    // The bands exist before any use, so GetBandCount and GetBand see them from the start.
    m_EQ.BuildEffectBands();
}

void CEffect_Data::SetName(const std::string& name) {
    ModelLock lock(ModelMutex());
    m_strName = UnitName::ToUnit(name);
    // Set from the online state: while offline a change leaves nothing pending.
    m_bPending = g_nOnline.load();
}

void CEffect_Data::SetParam(int index, std::uint8_t value) {
    ModelLock lock(ModelMutex());
    // An index outside 0..kParamCount-1 is ignored and leaves the pending flag as it was.
    if (index >= 0 && index < kParamCount) {
        m_nParams[static_cast<std::size_t>(index)] = value;
        m_bPending = g_nOnline.load();
    }
}

void CEffect_Data::SetColors(ColorRef color, Argb argb) {
    ModelLock lock(ModelMutex());
    m_crColor = color;
    m_argbColor = argb;
}

std::string CEffect_Data::GetName() const {
    ModelLock lock(ModelMutex());
    return UnitName::ToText(m_strName);
}

std::uint8_t CEffect_Data::GetParam(int index) const {
    ModelLock lock(ModelMutex());
    return index >= 0 && index < kParamCount ? m_nParams[static_cast<std::size_t>(index)] : 0;
}

// Reads without the lock; no method here changes the item numbers. An index outside 0..2 gives 0.
int CEffect_Data::GetItem(int index) const {
    return index >= 0 && index < static_cast<int>(m_nItems.size()) ? m_nItems[static_cast<std::size_t>(index)]
                                                                   : 0;
}

bool CEffect_Data::GetPending() const {
    ModelLock lock(ModelMutex());
    return m_bPending;
}

ColorRef CEffect_Data::GetColor() const {
    ModelLock lock(ModelMutex());
    return m_crColor;
}

Argb CEffect_Data::GetArgb() const {
    ModelLock lock(ModelMutex());
    return m_argbColor;
}

CFilter& CEffect_Data::GetBand(int i) {
    assert(i >= 0 && i < GetBandCount());
    return m_EQ.GetFilter(i);
}

void CEffect_Data::ApplyImage(ConstEffectBlockSpan block) {
    ModelLock lock(ModelMutex());
    // Keeps the trimmed bytes without converting the character set, which lets WriteAll put an
    // untouched name back unchanged.
    m_strName = TrimmedTextReadShort(block.subspan<EffectBlock::kName, EffectBlock::kNameSize>());
    for (std::size_t i = 0; i < m_nParams.size(); ++i) {
        m_nParams[i] = block[EffectBlock::kParamOffsets[i]];
    }
    m_EQ.DecodeCrossovers(block.subspan<EffectBlock::kCrossover, XoverLayout::kSize>());
    // Band i is read from i * BandLayout::kSize bytes into the block.
    for (int i = 0; i < GetBandCount(); ++i) {
        m_EQ.DecodeBand(
            block.subspan(static_cast<std::size_t>(i) * BandLayout::kSize).first<BandLayout::kSize>(), i);
    }
}

void CEffect_Data::WriteAll(EffectBlockSpan block) {
    ModelLock lock(ModelMutex());
    PaddedTextCopy(block.subspan<EffectBlock::kName, EffectBlock::kNameSize>(), m_strName);
    for (std::size_t i = 0; i < m_nParams.size(); ++i) {
        block[EffectBlock::kParamOffsets[i]] = m_nParams[i];
    }
    for (int i = 0; i < GetBandCount(); ++i) {
        const BandBytes bytes = m_EQ.EncodeBand(i);
        // Band i is written at i * 8 bytes into the block.
        std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(i) * 8);
    }
    m_EQ.EncodeCrossovers(block.subspan<EffectBlock::kCrossover, XoverLayout::kSize>());
}

void CEffect_Data::ClearPending(bool value) {
    ModelLock lock(ModelMutex());
    m_bPending = value;
    m_EQ.StepAll(value);
}

void CEffect_Data::SetBypassAll(bool flag) {
    ModelLock lock(ModelMutex());
    m_EQ.SetBypassAll(flag);
}
