#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "model/DeviceImage.h"

// One command as the unit reads it off the wire.
struct UnitCommand {
    int commandClass = 0;
    int slot = 0;
    int blockType = 0;
    int channel = 0;  // or the system item code
    int item = 0;     // or the read marker
    std::span<const std::uint8_t> payload;
};

// The simulated unit's parameter memory, in the program's image layout: the live image, six stored
// slots and the system blocks. Writes land where the frame says; reads are answered from here.
// Not thread-safe on its own (the unit guards it).
class UnitMemory {
public:
    static constexpr int kSlots = 6;
    static constexpr std::size_t kSlotNameSize = 16;  // 15 characters and a 0 byte

    // Factory state.
    UnitMemory();

    // Everything back to the factory state: defaults, and the stored slots with their names.
    void FactoryReset();

    // Applies a write (class 0xB3). Places the unit does not have are ignored.
    void Write(const UnitCommand& command);

    // The payload answering a read request (class 0xB4); empty when the unit cannot serve it. A
    // block read of a stored slot without the stored-slot marker is a recall: the slot's block
    // becomes the live one as well.
    std::vector<std::uint8_t> Read(const UnitCommand& command);

    // Slot 0 is the live image, 1..6 the stored slots; nullptr for any other slot.
    ImageBytes* Image(int slot);
    const ImageBytes* Image(int slot) const;

    // The system item's block (master 144, speaker types 145, auxiliary levels 146, source volume
    // 48, panel settings 64); empty for other codes.
    std::span<std::uint8_t> SystemBlock(int code);

    // The master settings as the status poll reports them.
    int MasterVolume() const;
    void SetMasterVolume(int volume);
    void SetMasterOn(int on);
    void SetSource(int source);

    std::string_view SlotName(int slot) const;  // up to the first 0 byte

private:
    std::vector<std::uint8_t> StatusPoll() const;
    // Offset and size of a block type's channel inside an image; size 0 when there is none.
    static std::pair<std::size_t, std::size_t> BlockPlace(int blockType, int channel);

    ImageBytes live_{};
    std::array<ImageBytes, kSlots> slots_{};
    std::array<std::uint8_t, 8> master_{};
    std::array<std::uint8_t, 16> speakerTypes_{};
    std::array<std::uint8_t, 8> auxLevels_{};
    std::array<std::uint8_t, 8> sourceVolume_{};
    std::array<std::uint8_t, 8> panelSettings_{};
};
