/*
 * Holds the microphone input's level step and switch byte on top of the shared input record. Each
 * setter stores its value under the model lock and then calls RaiseBasic. The two bytes are copied
 * to and from their positions in the basic item's block.
 */
#include "model/MIC_InData.h"

#include "model/ModelMutex.h"

CMIC_InData::CMIC_InData()
    : CKTV_InData(Defaults{"Mic 1", 0, 1, 40, MakeColorRef(255, 128, 51), MakeArgb(255, 255, 128, 51)}) {}

void CMIC_InData::SetLevel(std::uint8_t step) {
    ModelLock lock(ModelMutex());
    m_nLevel = step;
    RaiseBasic();
}

void CMIC_InData::SetSwitch(std::uint8_t value) {
    ModelLock lock(ModelMutex());
    m_nSwitch = value;
    RaiseBasic();
}

std::uint8_t CMIC_InData::GetLevel() const {
    ModelLock lock(ModelMutex());
    return m_nLevel;
}

std::uint8_t CMIC_InData::GetSwitch() const {
    ModelLock lock(ModelMutex());
    return m_nSwitch;
}

void CMIC_InData::WriteOwnBasic(InBlockSpan block) const {
    block[InBlock::kLevel] = m_nLevel;
    block[InBlock::kSwitch] = m_nSwitch;
}

void CMIC_InData::LoadOwnBasic(ConstInBlockSpan block) {
    m_nLevel = block[InBlock::kLevel];
    m_nSwitch = block[InBlock::kSwitch];
}
