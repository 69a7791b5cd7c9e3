#include "model/ProgramState.h"

#include <algorithm>

#include "model/KTV_Data.h"
#include "model/ModelMutex.h"

namespace {

// One channel in its block layout. The record's writers give what the unit has or is about to get
// (a frequency still walking up, a gain the EQ bypass hides); the state holds what the user set.
void CaptureChannel(CKTV_OutData& out, OutBlockSpan block) {
    for (int band = 0; band < out.GetBandCount(); ++band) {
        out.WriteBand(block, band, band);
        const auto field =
            block.subspan(static_cast<std::size_t>(band) * OutBlock::kItemSize, BandLayout::kSize);
        const CFilter& filter = out.GetBand(band);
        PutWord(field, BandLayout::kFreq, filter.GetFrequency());
        PutWord(field, BandLayout::kGainWord,
                filter.GetFlat() ? kGainWordFlat : GainCodeFromDb(filter.GetGain()) + kGainWordOffset);
    }
    out.WriteBasic(block);
    out.WriteCrossover(block);
    PutWord(block, OutBlock::kCrossover + XoverLayout::kHighPassFreq, out.GetHighPass().GetFrequency());
    PutWord(block, OutBlock::kCrossover + XoverLayout::kLowPassFreq, out.GetLowPass().GetFrequency());
    out.WriteMix(block, OutBlock::kMixItemA);
    out.WriteLimiter(block);
    // The name's bytes as they are (a name read from a unit may fill the whole field), in the
    // unit's character set, as restoring puts them back.
    const std::string name = out.GetNameBytes();
    const auto field = block.subspan<OutBlock::kName, OutBlock::kNameSize>();
    std::fill(field.begin(), field.end(), std::uint8_t{0});
    std::copy_n(name.begin(), std::min(name.size(), field.size()), field.begin());
}

// The bytes of each item of an output block that is not a band, as the state lays them out.
struct ItemBytes {
    int item;
    std::size_t from;
    std::size_t to;
};
constexpr std::array<ItemBytes, 6> kItems = {{
    {OutBlock::kBasicItem, OutBlock::kOn, OutBlock::kCrossover},
    {OutBlock::kCrossoverItem, OutBlock::kCrossover, OutBlock::kMix},
    {OutBlock::kMixItemA, OutBlock::kMix, OutBlock::kMix + OutBlock::kMixLevelsA},
    {OutBlock::kMixItemB, OutBlock::kMix + OutBlock::kMixLevelsA, OutBlock::kMix + OutBlock::kMixLevels},
    {OutBlock::kLimiterItem, OutBlock::kLimitThreshold, OutBlock::kLimitRelease + 1},
    {OutBlock::kNameItem, OutBlock::kName, OutBlock::kName + OutBlock::kNameSize},
}};

bool Differs(ConstOutBlockSpan a, ConstOutBlockSpan b, std::size_t from, std::size_t to) {
    return !std::equal(a.begin() + static_cast<std::ptrdiff_t>(from),
                       a.begin() + static_cast<std::ptrdiff_t>(to),
                       b.begin() + static_cast<std::ptrdiff_t>(from));
}

}  // namespace

std::vector<int> ProgramState::ChangedItems(const ProgramState& a, const ProgramState& b, int channel) {
    const ConstOutBlockSpan x = a.Channel(channel);
    const ConstOutBlockSpan y = b.Channel(channel);
    std::vector<int> items;
    for (int band = 0; band < OutBlock::kBandCount; ++band) {
        const std::size_t from = static_cast<std::size_t>(band) * OutBlock::kItemSize;
        if (Differs(x, y, from, from + BandLayout::kSize)) {
            items.push_back(band);
        }
    }
    for (const ItemBytes& item : kItems) {
        if (Differs(x, y, item.from, item.to)) {
            items.push_back(item.item);
        }
    }
    return items;
}

ProgramState ProgramState::Capture(CKTV_Data& data) {
    ModelLock lock(ModelMutex());
    ProgramState state;
    for (int c = 0; c < kOutputChannels; ++c) {
        const auto block = std::span<std::uint8_t, kSize>(state.bytes_)
                               .subspan(static_cast<std::size_t>(c) * kChannelSize)
                               .first<kChannelSize>();
        CaptureChannel(data.GetOutput(c), block);
        state.bytes_[kSpeakerTypesOffset + static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>(GetSpeakerType(c));
    }
    return state;
}
