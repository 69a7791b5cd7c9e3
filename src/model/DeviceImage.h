#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/BlockLayout.h"
#include "model/PostedEvents.h"

class MessageSink;

// Byte-exact mirror of the unit's parameter memory, in the unit's own layout (BlockLayout.h has
// the blocks' insides).
inline constexpr std::size_t kImageSize = ImageLayout::kSize;
inline constexpr std::size_t kImageNameOffset = ImageLayout::kProgramName;  // 15 characters + 0
inline constexpr std::size_t kImageNameSize = ImageLayout::kProgramNameSize;
inline constexpr std::size_t kImageTextOffset = ImageLayout::kSecondText;
inline constexpr std::size_t kImageEffectOffset = ImageLayout::kEffect;
inline constexpr std::size_t kImageEffectBlockSize = EffectBlock::kSendSize;  // travels as block type 10
inline constexpr std::size_t kImageEffectRecordSize =
    EffectBlock::kSize;  // block plus the items kept with it
inline constexpr std::size_t kImageMicOffset = ImageLayout::kMic;
inline constexpr std::size_t kImageMusicOffset = ImageLayout::kMusic;
inline constexpr std::size_t kImageInputBlockSize = InBlock::kSize;
inline constexpr std::size_t kImageOutputOffset = ImageLayout::kOutputs;
inline constexpr std::size_t kImageOutputBlockSize = OutBlock::kSize;
inline constexpr std::size_t kOutputBlockSentSize =
    OutBlock::kSendSize;  // the last two name bytes never travel
inline constexpr int kImageOutputs = static_cast<int>(ImageLayout::kOutputCount);
inline constexpr int kMicChannel = 0;
inline constexpr int kMusicChannel = 2;
inline constexpr std::size_t kMusicOnByte = ImageLayout::kMusicOnFlag;  // music block byte 75

// Stored program images of slots 1..20 (the unit has 1..6) and effect presets 21..40.
inline constexpr int kPresetSlots = 20;
inline constexpr int kFirstEffectPreset = 21;
inline constexpr int kEffectPresets = 20;
inline constexpr std::size_t kEffectPresetSize = 168;
inline constexpr std::size_t kEffectPresetNameSize = 16;

inline constexpr std::uint8_t kStoredSlotMarker = 0xAB;  // reply byte 6 / request byte 9
inline constexpr int kPollHoldOff = 15;  // poll replies ignored after the master fader moved, + 1

// Block types and system item codes on the wire.
enum BlockType : int {
    kBlockMic = 1,
    kBlockMusic = 2,
    kBlockOutput = 3,
    kBlockSystem = 4,
    kBlockStatusPoll = 7,  // only as a BuildItemWrite argument
    kBlockEffect = 10,
};
enum SystemCode : int {
    kSysStatusPoll = 3,
    kSysSourceVolume = 48,
    kSysPanelSettings = 64,
    kSysSlotName = 134,
    kSysIdentity = 136,
    kSysFactoryReset = 137,
    kSysMaster = 144,
    kSysSpeakerTypes = 145,
    kSysAuxLevels = 146,
};

using ImageBytes = std::array<std::uint8_t, kImageSize>;

// Small global blocks next to the live image; each is the payload of one system item.
struct SystemArea {
    // master settings: byte 0 input source, 2..3 master volume (signed), 4 noise gate, 5 master on
    static constexpr std::size_t kMasterSource = 0;
    static constexpr std::size_t kMasterVolume = 2;
    static constexpr std::size_t kMasterGate = 4;
    static constexpr std::size_t kMasterOn = 5;
    std::array<std::uint8_t, 8> master{};
    std::array<std::uint8_t, 16> speakerTypes{};   // one code per channel, then 4 bytes
    std::array<std::uint8_t, 8> auxLevels{};       // three signed 16-bit values, then 2 bytes
    std::array<std::uint8_t, 8> sourceVolume{};    // five levels, then 3 bytes
    std::array<std::uint8_t, 18> identity{};       // 17 characters from the unit, plus one
    std::array<std::uint8_t, 50> presetRecords{};  // four records of six int16, then 2 bytes
    std::uint8_t presetIndex = 0;
    std::array<std::uint8_t, 8> panelSettings{};  // item 64 payload
    std::uint8_t inputSource = 0;                 // what the status poll compares against
};
// The part of the system area that the all-presets file carries, in file order.
inline constexpr std::size_t kSystemFileBytes = 32;

// Offsets of a block inside any 2792-byte image (live or stored).
constexpr std::size_t OutputBlockOffset(int channel) {
    return ImageLayout::OutputOffset(static_cast<std::size_t>(channel));
}

// The process-wide device image: live image, system area, preset store and effect preset table.
// Every operation here takes the model mutex; callers that hold spans across calls while the
// link worker runs must hold it too (ModelLock).
class CDeviceImage {
public:
    // Start-up defaults of everything; also resets the poll hold-off.
    void InitImage();

    // Applies one data reply of the unit, stored from its start byte 0xA3: byte 3 slot, 4 block
    // type, 5 channel or code, 6 marker, 9..10 payload length, payload from 11. Returns false and
    // changes nothing when the frame is too short for its declared payload or names a place that
    // does not exist.
    bool ApplyReply(std::span<const std::uint8_t> frame);

    // Where posted events go; none by default. The sink must outlive its installation.
    void SetMessageSink(MessageSink* sink) { sink_.store(sink); }
    // The view calls this when the user moves the master fader: the unit's report is then ignored
    // for the next 14 status polls.
    void ResetPollHoldOff() { pollHoldOff_.store(0); }

    std::span<std::uint8_t, kImageSize> Live() { return live_; }
    std::span<std::uint8_t, kImageSize> Store(int slot);                  // slot 1..20
    std::span<std::uint8_t, kEffectPresetSize> EffectPreset(int number);  // 21..40
    SystemArea& System() { return system_; }

    // Master settings, read as the view and the status poll read them.
    int MasterVolume() const;
    void SetMasterVolume(int volume);

private:
    bool ApplyBlock(int slot, bool marked, std::size_t offset, std::size_t space,
                    std::span<const std::uint8_t> payload);
    bool ApplySystem(int slot, int code, std::span<const std::uint8_t> payload);
    bool ApplyEffect(int slot, bool marked, std::span<const std::uint8_t> payload);
    void ApplyStatusPoll(std::span<const std::uint8_t> payload);
    void Post(PostedEvent event);

    ImageBytes live_{};
    SystemArea system_{};
    std::array<ImageBytes, kPresetSlots> store_{};
    std::array<std::array<std::uint8_t, kEffectPresetSize>, kEffectPresets> effectPresets_{};
    std::atomic<MessageSink*> sink_{nullptr};
    std::atomic<int> pollHoldOff_{0};
};

// The one device image of the process.
CDeviceImage& TheDeviceImage();
