#include "cli/ApplyEdit.h"

#include "model/KTV_Data.h"
#include "model/ModelMutex.h"

void ApplyEdit(CKTV_Data& data, const Edit& edit) {
    ModelLock lock(ModelMutex());
    CKTV_OutData& out = data.GetOutput(edit.channel);
    const auto byte = static_cast<std::uint8_t>(edit.value);
    const auto word = static_cast<std::int16_t>(edit.value);
    CFilter& crossover = edit.index == 0 ? out.GetHighPass() : out.GetLowPass();
    switch (edit.field) {
        case EditField::Name:
            out.SetName(edit.text);
            break;
        case EditField::Gain:
            out.SetGain(word);
            break;
        case EditField::On:
            out.SetOn(byte);
            break;
        case EditField::Phase:
            out.SetPhase(byte);
            break;
        case EditField::Delay:
            out.SetDelay(word);
            break;
        case EditField::EQMode:
            out.SetEQMode(byte);
            break;
        case EditField::CrossoverFreq:
            crossover.SetFrequency(edit.value, true);
            break;
        case EditField::CrossoverFamily:
            crossover.SetFamily(edit.value, true);
            break;
        case EditField::CrossoverSlope:
            crossover.SetSlope(edit.value, true);
            break;
        case EditField::BandFreq:
            out.GetBand(edit.index).SetFrequency(edit.value, true);
            break;
        case EditField::BandGain:
            out.GetBand(edit.index).SetGainCode(edit.value);
            break;
        case EditField::BandBandwidth:
            out.GetBand(edit.index).SetBandwidthCode(edit.value);
            break;
        case EditField::BandOn:
            out.GetBand(edit.index).SetFlat(edit.value ? 0 : 1);
            break;
        case EditField::LimitThreshold:
            out.SetLimitThreshold(word);
            break;
        case EditField::LimitAttack:
            out.SetLimitAttack(byte);
            break;
        case EditField::LimitRelease:
            out.SetLimitRelease(byte);
            break;
        case EditField::Mix: {
            CKTV_OutData::MixLevels levels = out.GetMix();
            levels[static_cast<std::size_t>(edit.index)] = byte;
            if (edit.index < static_cast<int>(OutBlock::kMixLevelsA)) {
                out.SetMixA(levels);
            } else {
                out.SetMixB(levels);
            }
            break;
        }
    }
}
