#include "model/ProgramRestore.h"

#include <algorithm>
#include <cstddef>

#include "model/CommandFrame.h"
#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/ModelMutex.h"

namespace {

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

// The items of a channel whose bytes differ between two states.
std::vector<int> DifferingItems(ConstOutBlockSpan now, ConstOutBlockSpan target) {
    std::vector<int> items;
    for (int band = 0; band < OutBlock::kBandCount; ++band) {
        const std::size_t from = static_cast<std::size_t>(band) * OutBlock::kItemSize;
        if (Differs(now, target, from, from + BandLayout::kSize)) {
            items.push_back(band);
        }
    }
    for (const ItemBytes& item : kItems) {
        if (Differs(now, target, item.from, item.to)) {
            items.push_back(item.item);
        }
    }
    return items;
}

}  // namespace

bool RestoreResult::Changed() const {
    return speakerTypes ||
           std::any_of(channels.begin(), channels.end(), [](bool changed) { return changed; });
}

RestoreResult RestoreProgram(CKTV_Data& data, const ProgramState& target, int wholeChannelItems) {
    ModelLock lock(ModelMutex());
    const ProgramState now = ProgramState::Capture(data);
    const bool online = g_nOnline.load() != 0;
    RestoreResult result;
    for (int c = 0; c < kOutputChannels; ++c) {
        const std::vector<int> items = DifferingItems(now.Channel(c), target.Channel(c));
        if (items.empty()) {
            continue;
        }
        result.channels[static_cast<std::size_t>(c)] = true;
        CKTV_OutData& out = data.GetOutput(c);
        if (online && static_cast<int>(items.size()) >= wholeChannelItems) {
            // Every item, so that flags of earlier edits go too: the block carries them all.
            for (int item = 0; item <= OutBlock::kNameItem; ++item) {
                out.RestoreItem(target.Channel(c), item, false);
            }
            result.wholeChannels.push_back(c);
        } else {
            for (const int item : items) {
                out.RestoreItem(target.Channel(c), item, true);
            }
            result.items += online ? static_cast<int>(items.size()) : 0;
        }
    }
    for (int c = 0; c < kOutputChannels; ++c) {
        if (GetSpeakerType(c) != target.SpeakerType(c)) {
            SetSpeakerType(c, target.SpeakerType(c));
            result.speakerTypes = true;
        }
    }
    return result;
}

std::vector<SendData> RestorePackets(CKTV_Data& data, const RestoreResult& result) {
    ModelLock lock(ModelMutex());
    std::vector<SendData> packets;
    for (const int c : result.wholeChannels) {
        data.GetOutput(c).WriteAll(
            TheDeviceImage().Live().subspan(OutputBlockOffset(c)).first<OutBlock::kSize>());
        packets.push_back(BuildBlockWrite(0, kBlockOutput, c, true));
    }
    if (result.speakerTypes) {
        packets.push_back(BuildSystemWrite(kSysSpeakerTypes, 0));
    }
    return packets;
}
