#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Byte layout of the unit's parameter memory: the live image, the blocks inside it and the 8-byte
// items inside the blocks. All multi-byte fields are little-endian. These are the one set of item
// numbers and offsets: the command frames, the records and the simulated unit all use them.

// Every block is cut into items of this size; item n starts at n x kItemSize.
inline constexpr std::size_t kItemSize = 8;

namespace ImageLayout {
inline constexpr std::size_t kSize = 2792;
inline constexpr std::size_t kProgramName = 0;
inline constexpr std::size_t kProgramNameSize = 16;
inline constexpr std::size_t kSecondText = 16;
inline constexpr std::size_t kSecondTextSize = 16;
inline constexpr std::size_t kEffect = 32;  // effect record area, first 96 bytes travel as block type 10
inline constexpr std::size_t kMic = 184;
inline constexpr std::size_t kMusic = 296;
inline constexpr std::size_t kOutputs = 408;
inline constexpr std::size_t kOutputCount = 8;
inline constexpr std::size_t kMusicOnFlag = 371;  // music block byte 75

inline constexpr std::size_t OutputOffset(std::size_t channel) {
    return kOutputs + 298 * channel;
}
}  // namespace ImageLayout

// Output channel block (block type 3), 298 bytes; items of 8 bytes at 8 x item.
namespace OutBlock {
inline constexpr std::size_t kSize = 298;
inline constexpr std::size_t kSendSize = 296;  // the last two name bytes never travel
inline constexpr std::size_t kItemSize = ::kItemSize;
inline constexpr int kBandCount = 31;
inline constexpr int kBasicItem = 31;
inline constexpr int kCrossoverItem = 32;
inline constexpr int kMixItemA = 33;
inline constexpr int kMixItemB = 34;
inline constexpr int kLimiterItem = 35;
inline constexpr int kNameItem = 36;

inline constexpr std::size_t kOn = 248;
inline constexpr std::size_t kPhase = 249;
inline constexpr std::size_t kGain = 250;   // 16-bit
inline constexpr std::size_t kDelay = 252;  // 16-bit
inline constexpr std::size_t kEQMode = 254;
inline constexpr std::size_t kExtra = 255;
inline constexpr std::size_t kCrossover = 256;  // 8 bytes, see XoverLayout
inline constexpr std::size_t kMix = 264;
inline constexpr std::size_t kMixLevels = 12;
inline constexpr std::size_t kMixLevelsA = 8;        // levels 0..7 travel in item 33, 8..11 in item 34
inline constexpr std::size_t kLimitThreshold = 282;  // 16-bit
inline constexpr std::size_t kLimitAttack = 284;
inline constexpr std::size_t kLimitRelease = 285;
inline constexpr std::size_t kName = 290;
inline constexpr std::size_t kNameSize = 8;
}  // namespace OutBlock

// Microphone and music input blocks (block types 1 and 2), 112 bytes.
namespace InBlock {
inline constexpr std::size_t kSize = 112;
inline constexpr std::size_t kItemSize = ::kItemSize;
inline constexpr int kBandCount = 9;
inline constexpr int kBasicItem = 9;
inline constexpr int kCrossoverItem = 10;
inline constexpr int kGateItem = 11;
inline constexpr int kLimiterItem = 12;
inline constexpr int kNameItem = 13;

inline constexpr std::size_t kLevel = 72;  // microphone only
inline constexpr std::size_t kPhase = 73;
inline constexpr std::size_t kSwitch = 74;  // microphone only
inline constexpr std::size_t kOn = 75;
inline constexpr std::size_t kDelay = 76;  // 16-bit
inline constexpr std::size_t kGain = 78;   // 16-bit
inline constexpr std::size_t kCrossover = 80;
inline constexpr std::size_t kGate = 88;
inline constexpr std::size_t kLimitThreshold = 96;  // 16-bit
inline constexpr std::size_t kLimitA = 98;
inline constexpr std::size_t kLimitB = 99;
inline constexpr std::size_t kName = 104;
inline constexpr std::size_t kNameSize = 8;
}  // namespace InBlock

// Effect record area, image offsets 32..183; only its first 96 bytes travel (block type 10).
namespace EffectBlock {
inline constexpr std::size_t kSize = 152;
inline constexpr std::size_t kSendSize = 96;
inline constexpr int kBandCount = 3;
inline constexpr std::size_t kCrossover = 120;
inline constexpr std::size_t kParamCount = 11;
inline constexpr std::array<std::size_t, kParamCount> kParamOffsets = {128, 129, 131, 134, 130, 140,
                                                                       136, 137, 138, 139, 143};
inline constexpr std::array<std::uint8_t, kParamCount> kParamDefaults = {20, 84, 68, 0,  50, 50,
                                                                         18, 50, 0,  40, 0};
inline constexpr std::size_t kName = 144;
inline constexpr std::size_t kNameSize = 8;
}  // namespace EffectBlock

// The two crossovers as they sit in every block: high-pass then low-pass, each a 16-bit sent
// frequency, a family byte and a slope byte.
namespace XoverLayout {
inline constexpr std::size_t kSize = 8;
inline constexpr std::size_t kHighPassFreq = 0;
inline constexpr std::size_t kHighPassFamily = 2;
inline constexpr std::size_t kHighPassSlope = 3;
inline constexpr std::size_t kLowPassFreq = 4;
inline constexpr std::size_t kLowPassFamily = 6;
inline constexpr std::size_t kLowPassSlope = 7;
}  // namespace XoverLayout

// The 8-byte wire form of one band.
namespace BandLayout {
inline constexpr std::size_t kSize = 8;
inline constexpr std::size_t kFreq = 0;
inline constexpr std::size_t kGainWord = 2;
inline constexpr std::size_t kBandwidth = 4;
inline constexpr std::size_t kSlope = 6;
inline constexpr std::size_t kKind = 7;
}  // namespace BandLayout

using OutBlockSpan = std::span<std::uint8_t, OutBlock::kSize>;
using ConstOutBlockSpan = std::span<const std::uint8_t, OutBlock::kSize>;
using InBlockSpan = std::span<std::uint8_t, InBlock::kSize>;
using ConstInBlockSpan = std::span<const std::uint8_t, InBlock::kSize>;
using EffectBlockSpan = std::span<std::uint8_t, EffectBlock::kSize>;
using ConstEffectBlockSpan = std::span<const std::uint8_t, EffectBlock::kSize>;
using BandBytes = std::array<std::uint8_t, BandLayout::kSize>;

// What a write operation touched: the item number for the command header and the item's bytes in
// the block, ready to be copied into a command payload.
struct BlockItem {
    int item = 0;
    std::span<const std::uint8_t> bytes;
};

inline std::int16_t GetWord(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8)));
}

inline void PutWord(std::span<std::uint8_t> bytes, std::size_t offset, int value) {
    const auto word = static_cast<std::uint16_t>(value);
    bytes[offset] = static_cast<std::uint8_t>(word & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>(word >> 8);
}

// The item of a block that starts at 8 x item.
inline BlockItem ItemAt(std::span<const std::uint8_t> block, int item) {
    const auto offset = static_cast<std::size_t>(item) * kItemSize;
    return {item, block.subspan(offset, kItemSize)};
}
