/*
 * Brings the output records and speaker types to a saved state, touching only what differs, and
 * builds the packets left for the caller. RestoreProgram compares a fresh capture with the target,
 * channel by channel. For each channel it either marks single items for the change tracker or
 * takes the whole channel and lists it. RestorePackets turns that list and the speaker-type flag
 * into block and system writes.
 */
#include "model/ProgramRestore.h"

#include <algorithm>
#include <cstddef>

#include "model/CommandFrame.h"
#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/ModelMutex.h"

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
        const std::vector<int> items = ProgramState::ChangedItems(now, target, c);
        if (items.empty()) {
            continue;
        }
        result.channels[static_cast<std::size_t>(c)] = true;
        CKTV_OutData& out = data.GetOutput(c);
        // Example with the default threshold 2, online: three differing items take the
        // whole-channel path. A single differing item is restored and marked, adding 1 to items.
        // Offline, every channel takes the per-item path and items stays 0.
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
        // The record's bytes go into its slice of the live image before its block write is built.
        data.GetOutput(c).WriteAll(
            TheDeviceImage().Live().subspan(OutputBlockOffset(c)).first<OutBlock::kSize>());
        packets.push_back(BuildBlockWrite(0, kBlockOutput, c, true));
    }
    if (result.speakerTypes) {
        packets.push_back(BuildSystemWrite(kSysSpeakerTypes, 0));
    }
    return packets;
}
