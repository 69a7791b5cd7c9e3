/*
 * Holds the unit's parameter memory, made of a live image, six stored slot images and the system
 * blocks, and turns each UnitCommand into a change or a read of them. Image picks the image by
 * slot, BlockPlace finds the block inside it, and SystemBlock maps a code to a system array. Write
 * and Read combine these, and FactoryReset refills everything from the program's default
 * CDeviceImage. Payloads are cut to the room the target has, and a command naming no known place
 * is ignored or answered empty.
 */
#include "sim/UnitMemory.h"

#include <algorithm>
#include <memory>

#include "model/BlockLayout.h"
#include "model/CommandFrame.h"

namespace {

// What the unit leaves the factory with in its stored slots.
constexpr std::array<std::string_view, UnitMemory::kSlots> kFactorySlotNames = {"Pop",   "Rock", "Jazz",
                                                                                "Vocal", "Bass", "Flat"};

// Copies only what fits: 3 bytes into an 8-byte block change its first 3, while 10 bytes change
// all 8 and the other 2 are ignored.
void CopyInto(std::span<std::uint8_t> target, std::span<const std::uint8_t> source) {
    std::copy_n(source.begin(), std::min(source.size(), target.size()), target.begin());
}

}  // namespace

UnitMemory::UnitMemory() {
    FactoryReset();
}

// The live image's name area, where Write keeps a slot's name, is zeroed. Each stored slot copies
// that image and writes its factory name over the start, and the bytes after the name stay zero.
void UnitMemory::FactoryReset() {
    // The unit's factory tuning is the one the program shows before its first read-back.
    auto defaults = std::make_unique<CDeviceImage>();
    defaults->InitImage();
    const auto live = defaults->Live();
    std::copy(live.begin(), live.end(), live_.begin());
    std::fill_n(live_.begin(), kSlotNameSize, std::uint8_t{0});
    const SystemArea& system = defaults->System();
    master_ = system.master;
    speakerTypes_ = system.speakerTypes;
    auxLevels_ = system.auxLevels;
    sourceVolume_ = system.sourceVolume;
    panelSettings_ = system.panelSettings;
    for (std::size_t s = 0; s < slots_.size(); ++s) {
        slots_[s] = live_;
        const std::string_view name = kFactorySlotNames[s];
        std::copy(name.begin(), name.end(), slots_[s].begin());
    }
}

// Slot 0 is the live image and 1 to kSlots are stored slots; any other number gives null, which
// callers treat as nothing there.
ImageBytes* UnitMemory::Image(int slot) {
    if (slot == 0) {
        return &live_;
    }
    if (slot >= 1 && slot <= kSlots) {
        return &slots_[static_cast<std::size_t>(slot - 1)];
    }
    return nullptr;
}

const ImageBytes* UnitMemory::Image(int slot) const {
    return const_cast<UnitMemory*>(this)->Image(slot);
}

// Empty for codes without a plain block, which sends Write on to check the other system codes.
std::span<std::uint8_t> UnitMemory::SystemBlock(int code) {
    switch (code) {
        case kSysMaster:
            return master_;
        case kSysSpeakerTypes:
            return speakerTypes_;
        case kSysAuxLevels:
            return auxLevels_;
        case kSysSourceVolume:
            return sourceVolume_;
        case kSysPanelSettings:
            return panelSettings_;
        default:
            return {};
    }
}

// Size 0 means no such block exists, and the effect block ignores the channel.
std::pair<std::size_t, std::size_t> UnitMemory::BlockPlace(int blockType, int channel) {
    switch (blockType) {
        case kBlockMic:
            return channel == kMicChannel ? std::pair{kImageMicOffset, kImageInputBlockSize}
                                          : std::pair<std::size_t, std::size_t>{0, 0};
        case kBlockMusic:
            return channel == kMusicChannel ? std::pair{kImageMusicOffset, kImageInputBlockSize}
                                            : std::pair<std::size_t, std::size_t>{0, 0};
        case kBlockOutput:
            return channel >= 0 && channel < kImageOutputs
                       ? std::pair{OutputBlockOffset(channel), kImageOutputBlockSize}
                       : std::pair<std::size_t, std::size_t>{0, 0};
        case kBlockEffect:
            return {kImageEffectOffset, kImageEffectBlockSize};
        default:
            return {0, 0};
    }
}

void UnitMemory::Write(const UnitCommand& command) {
    if (command.blockType == kBlockSystem) {
        const int code = command.channel;
        if (const std::span<std::uint8_t> block = SystemBlock(code); !block.empty()) {
            CopyInto(block, command.payload);
        } else if (code == kSysSlotName) {
            // Cleared first so a shorter name keeps no tail of the old one.
            if (ImageBytes* image = Image(command.slot)) {
                std::span<std::uint8_t> name(image->data(), kSlotNameSize);
                std::ranges::fill(name, std::uint8_t{0});
                CopyInto(name, command.payload);
            }
        } else if (code == kSysFactoryReset) {
            FactoryReset();
        }
        return;
    }
    const auto [offset, size] = BlockPlace(command.blockType, command.channel);
    ImageBytes* image = Image(command.slot);
    if (size == 0 || image == nullptr) {
        return;
    }
    std::span<std::uint8_t> block(image->data() + offset, size);
    // A one-item payload writes only that item, at item times kItemSize, and only if it lies
    // wholly inside the block; a payload of any other size overwrites the block from its start.
    if (command.payload.size() == kItemSize) {
        const std::size_t at = kItemSize * static_cast<std::size_t>(command.item);
        if (at + kItemSize <= size) {
            CopyInto(block.subspan(at, kItemSize), command.payload);
        }
        return;
    }
    CopyInto(block, command.payload);
}

std::vector<std::uint8_t> UnitMemory::Read(const UnitCommand& command) {
    if (command.blockType == kBlockSystem) {
        const int code = command.channel;
        if (code == kSysStatusPoll) {
            return StatusPoll();
        }
        if (code == kSysSlotName) {
            const ImageBytes* image = Image(command.slot);
            return image ? std::vector<std::uint8_t>(image->begin(), image->begin() + kSlotNameSize)
                         : std::vector<std::uint8_t>{};
        }
        const std::span<std::uint8_t> block = SystemBlock(code);
        return std::vector<std::uint8_t>(block.begin(), block.end());
    }
    auto [offset, size] = BlockPlace(command.blockType, command.channel);
    ImageBytes* image = Image(command.slot);
    if (size == 0 || image == nullptr) {
        return {};
    }
    if (command.blockType == kBlockOutput) {
        size = kOutputBlockSentSize;  // the last two name bytes never travel
    }
    const auto from = image->begin() + static_cast<std::ptrdiff_t>(offset);
    // Reading a block of a stored slot also loads it into the live image, unless the marker asks
    // for the stored slot itself; the slot's bytes are returned either way.
    if (command.slot != 0 && command.item != kStoredSlotMarker) {
        std::copy_n(from, size, live_.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    return std::vector<std::uint8_t>(from, from + static_cast<std::ptrdiff_t>(size));
}

std::vector<std::uint8_t> UnitMemory::StatusPoll() const {
    // One item long: the low byte of the master volume, then the on byte, then the source, then
    // zeros.
    std::vector<std::uint8_t> payload(kItemSize, 0);
    payload[0] = static_cast<std::uint8_t>(MasterVolume());
    payload[1] = master_[SystemArea::kMasterOn];
    payload[2] = master_[SystemArea::kMasterSource];
    return payload;
}

int UnitMemory::MasterVolume() const {
    return GetWord(master_, SystemArea::kMasterVolume);
}

void UnitMemory::SetMasterVolume(int volume) {
    PutWord(master_, SystemArea::kMasterVolume, volume);
}

void UnitMemory::SetMasterOn(int on) {
    master_[SystemArea::kMasterOn] = static_cast<std::uint8_t>(on);
}

void UnitMemory::SetSource(int source) {
    master_[SystemArea::kMasterSource] = static_cast<std::uint8_t>(source);
}

std::string_view UnitMemory::SlotName(int slot) const {
    const ImageBytes* image = Image(slot);
    if (image == nullptr) {
        return {};
    }
    // The view points into the image, ends at the first zero or after kSlotNameSize bytes, and
    // follows later writes to that slot.
    const auto* begin = reinterpret_cast<const char*>(image->data());
    const auto end = std::find(image->begin(), image->begin() + kSlotNameSize, std::uint8_t{0});
    return std::string_view(begin, static_cast<std::size_t>(end - image->begin()));
}
