/*
 * Builds the unit's command frames from the device image. MakeFrame lays out the header and
 * payload and FinishFrame appends the check and end bytes, while each public builder picks which
 * bytes of the live or stored image become the payload: one 8-byte item, a whole block located by
 * WholeBlock, or a field of the system area. Read requests carry zero payloads. The write builders
 * return an empty SendData when the block, item or slot does not exist.
 */
#include "model/CommandFrame.h"

#include <algorithm>
#include <array>
#include <vector>

#include "model/DeviceImage.h"
#include "model/LinkGroupTable.h"
#include "model/ModelMutex.h"

namespace {

constexpr std::size_t kStatusPollPayload = 8;
constexpr std::size_t kSlotNameChars = 15;

// The frame is payload size + 16 bytes; the header and payload are filled here and FinishFrame
// writes the last two bytes.
SendData MakeFrame(std::uint8_t frameClass, int slot, int blockType, int channel, int item, int linkFlag,
                   std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> frame(payload.size() + kFrameOverhead, 0);
    frame[0] = frame[1] = frame[2] = kFrameSync;
    frame[3] = kFrameStart;
    frame[4] = frameClass;
    frame[5] = kFrameAddress;
    frame[6] = static_cast<std::uint8_t>(slot);
    frame[7] = static_cast<std::uint8_t>(blockType);
    frame[8] = static_cast<std::uint8_t>(channel);
    frame[9] = static_cast<std::uint8_t>(item);
    frame[10] = static_cast<std::uint8_t>(linkFlag);
    frame[11] = 0;
    // Payload length is little-endian: a 296-byte output block gives 0x28 then 0x01.
    frame[12] = static_cast<std::uint8_t>(payload.size() & 0xFF);
    frame[13] = static_cast<std::uint8_t>((payload.size() >> 8) & 0xFF);
    std::copy(payload.begin(), payload.end(), frame.begin() + kFrameHeaderSize);
    FinishFrame(frame);
    return SendData(std::move(frame));
}

// Offset and size of a whole block inside an image, or size 0 when the block does not exist.
struct BlockPlace {
    std::size_t offset = 0;
    std::size_t size = 0;
};

// Each input block type exists on one channel only; any other pairing gives size 0.
BlockPlace InputBlock(int blockType, int channel) {
    if (blockType == kBlockMic && channel == kMicChannel) {
        return {kImageMicOffset, kImageInputBlockSize};
    }
    if (blockType == kBlockMusic && channel == kMusicChannel) {
        return {kImageMusicOffset, kImageInputBlockSize};
    }
    return {};
}

BlockPlace WholeBlock(int blockType, int channel) {
    switch (blockType) {
        case kBlockMic:
        case kBlockMusic:
            return InputBlock(blockType, channel);
        case kBlockOutput:
            if (channel >= 0 && channel < kImageOutputs) {
                // Whole output blocks use the sent size, which leaves out the last two name bytes.
                return {OutputBlockOffset(channel), kOutputBlockSentSize};
            }
            return {};
        case kBlockEffect:
            return {kImageEffectOffset, kImageEffectBlockSize};
        default:
            return {};
    }
}

bool ItemCarriesLinkFlag(int item) {
    // Bands 0..30, the crossover item and the first mixer item carry the output's link flag; every
    // other item goes out with 0.
    return (item >= 0 && item <= 30) || item == OutBlock::kCrossoverItem || item == OutBlock::kMixItemA;
}

}  // namespace

void FinishFrame(std::span<std::uint8_t> frame) {
    if (frame.size() < kFrameOverhead) {
        return;
    }
    std::uint8_t check = 0;
    // The bound stops two bytes before the end, so the old check and end bytes never enter the
    // XOR; a 16-byte frame with no payload checks bytes 4..13.
    for (std::size_t i = 4; i + 2 < frame.size(); ++i) {
        check ^= frame[i];
    }
    frame[frame.size() - 2] = check;
    frame[frame.size() - 1] = kFrameEnd;
}

int OutputLinkFlag(int channel) {
    // BuildItemWrite and BuildBlockWrite call this with the model lock already held, so the model
    // mutex must let one thread lock it again.
    ModelLock lock(ModelMutex());
    return LinkGroups().IsLinked(channel) ? 1 : 0;
}

SendData BuildStatusPoll() {
    const std::array<std::uint8_t, kStatusPollPayload> payload{};
    return MakeFrame(kClassRead, 0, kBlockSystem, kSysStatusPoll, 0, 0, payload);
}

SendData BuildItemWrite(int blockType, int channel, int item) {
    // The status poll is built before any lock or bounds check, whatever channel and item say.
    if (blockType == kBlockStatusPoll) {
        return BuildStatusPoll();
    }
    ModelLock lock(ModelMutex());
    BlockPlace place;
    std::size_t blockSize = 0;
    int linkFlag = 0;
    if (blockType == kBlockOutput && channel >= 0 && channel < kImageOutputs) {
        place = {OutputBlockOffset(channel), kImageOutputBlockSize};
        blockSize = kImageOutputBlockSize;
        linkFlag = ItemCarriesLinkFlag(item) ? OutputLinkFlag(channel) : 0;
    } else {
        place = InputBlock(blockType, channel);
        blockSize = place.size;
    }
    // The item must end inside the block: in a 112-byte input block item 13 ends at byte 112 and
    // passes, while item 14 would end at 120 and is refused.
    if (blockSize == 0 || item < 0 || kItemSize * static_cast<std::size_t>(item + 1) > blockSize) {
        return {};
    }
    const auto payload =
        TheDeviceImage().Live().subspan(place.offset + kItemSize * static_cast<std::size_t>(item), kItemSize);
    return MakeFrame(kClassWrite, 0, blockType, channel, item, linkFlag, payload);
}

SendData BuildBlockWrite(int slot, int blockType, int channel, bool fromLiveImage) {
    const BlockPlace place = WholeBlock(blockType, channel);
    // Slots run 0..kPresetSlots, and store images start at slot 1, so slot 0 is accepted only with
    // the live image.
    if (place.size == 0 || slot < 0 || slot > kPresetSlots || (!fromLiveImage && slot == 0)) {
        return {};
    }
    ModelLock lock(ModelMutex());
    CDeviceImage& image = TheDeviceImage();
    // The flag is set in the live image itself, so it stays set after this frame is built.
    if (fromLiveImage && blockType == kBlockMusic && slot != 0) {
        // A stored program must come back with its music input sounding.
        image.Live()[kMusicOnByte] = 1;
    }
    const auto source = fromLiveImage ? image.Live() : image.Store(slot);
    // A whole output block carries the link flag whatever its items, unlike single-item writes.
    const int linkFlag = blockType == kBlockOutput ? OutputLinkFlag(channel) : 0;
    return MakeFrame(kClassWrite, slot, blockType, channel, 0, linkFlag,
                     source.subspan(place.offset, place.size));
}

SendData BuildBlockRead(int slot, int blockType, int channel, bool readIntoLive) {
    const std::array<std::uint8_t, kItemSize> payload{};
    // Slot 0 is always marked, whatever readIntoLive says.
    const int marker = (readIntoLive && slot != 0) ? 0 : kStoredSlotMarker;
    return MakeFrame(kClassRead, slot, blockType, channel, marker, 0, payload);
}

SendData BuildSystemRead(int code, int slot) {
    const std::array<std::uint8_t, kItemSize> payload{};
    return MakeFrame(kClassRead, slot, kBlockSystem, code, 0, 0, payload);
}

SendData BuildSystemWrite(int code, int slot) {
    ModelLock lock(ModelMutex());
    CDeviceImage& image = TheDeviceImage();
    SystemArea& system = image.System();
    switch (code) {
        case kSysSourceVolume:
            return MakeFrame(kClassWrite, slot, kBlockSystem, code, 0, 0, system.sourceVolume);
        case kSysPanelSettings:
            return MakeFrame(kClassWrite, slot, kBlockSystem, code, 0, 0, system.panelSettings);
        case kSysMaster:
            return MakeFrame(kClassWrite, slot, kBlockSystem, code, 0, 0, system.master);
        case kSysSpeakerTypes:
            return MakeFrame(kClassWrite, slot, kBlockSystem, code, 0, 0, system.speakerTypes);
        case kSysAuxLevels:
            return MakeFrame(kClassWrite, slot, kBlockSystem, code, 0, 0, system.auxLevels);
        case kSysFactoryReset: {
            // Factory reset carries seven zero bytes and no image data.
            const std::array<std::uint8_t, 7> payload{};
            return MakeFrame(kClassWrite, slot, kBlockSystem, code, 0, 0, payload);
        }
        case kSysSlotName: {
            if (slot < 0 || slot > kPresetSlots) {
                return {};
            }
            const auto source = slot == 0 ? image.Live() : image.Store(slot);
            // The first 15 bytes of the image's program name are sent, followed by a zero byte
            // that ends the name.
            std::array<std::uint8_t, kSlotNameChars + 1> payload{};
            std::copy_n(source.begin(), kSlotNameChars, payload.begin());
            return MakeFrame(kClassWrite, slot, kBlockSystem, code, 0, 0, payload);
        }
        default:
            return {};  // read-only or unknown items have no write
    }
}
