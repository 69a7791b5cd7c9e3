/*
 * Builds the start-up contents of the process-wide device image and copies the unit's data replies
 * into it. InitImage writes factory defaults block by block through PutBand and the Default*Block
 * helpers, blanks the stored slots and effect presets, and resets the system area. ApplyReply
 * checks a reply frame's header, takes the model lock and routes the payload by block type to
 * ApplyBlock, ApplyEffect or ApplySystem, which each pick the live image, a stored slot or an
 * effect preset as the target. Finished read-backs and status-poll differences become posted
 * events, delivered only while a message sink is installed; the poll hold-off counter decides when
 * poll reports count.
 */
#include "model/DeviceImage.h"

#include <algorithm>

#include "model/BlockLayout.h"
#include "model/DataDefine.h"
#include "model/MessageSink.h"
#include "model/ModelMutex.h"
#include "model/PostedEvents.h"

namespace {

// Writes band item number band (at band x kItemSize in the block) as a flat peaking filter: gain
// word 600 is gain code 200 (0 dB) plus the word offset 400, and the slope is 0.
void PutBand(std::span<std::uint8_t> block, int band, int hz, int bandwidthCode) {
    const auto bytes = block.subspan(kItemSize * static_cast<std::size_t>(band), BandLayout::kSize);
    PutWord(bytes, BandLayout::kFreq, hz);
    PutWord(bytes, BandLayout::kGainWord, kGainWordFlat);  // 0 dB
    PutWord(bytes, BandLayout::kBandwidth, bandwidthCode);
    bytes[BandLayout::kSlope] = 0;
    bytes[BandLayout::kKind] = kKindPeaking;
}

// The unit's factory tuning of an output block, as the program shows it before the first read-back.
constexpr std::array<int, 31> kDefaultBandHz = {
    20,  26,   33,   41,   51,   62,   81,   101,  124,  161,  201,  251,   316,   401,   501,  631,
    801, 1001, 1251, 1601, 2001, 2501, 3151, 4001, 5001, 6299, 8001, 10001, 12501, 16001, 20000};
constexpr std::array<int, 15> kChannel6BandHz = {31,   63,   125,  200,  300,   500,   1000, 2000,
                                                 3000, 5000, 6300, 8000, 10000, 15000, 20000};
constexpr int kChannel6BandwidthCode = 27;
// Mix levels per output: inputs 0..3 (the rest stay 0).
constexpr std::array<std::array<std::uint8_t, 4>, kImageOutputs> kDefaultMix = {{
    {100, 0, 0, 0},
    {0, 100, 0, 0},
    {0, 0, 100, 0},
    {0, 0, 0, 100},
    {100, 0, 0, 0},
    {0, 100, 0, 0},
    {50, 50, 0, 0},
    {50, 50, 0, 0},
}};

// The zero fill comes first, so every byte the steps below do not set, such as mix inputs 4 and
// up, reads 0.
void DefaultOutputBlock(int channel, std::span<std::uint8_t> block) {
    std::fill(block.begin(), block.end(), std::uint8_t{0});
    for (int band = 0; band < OutBlock::kBandCount; ++band) {
        PutBand(block, band, kDefaultBandHz[static_cast<std::size_t>(band)], kDefaultBandwidthCode);
    }
    // Channel 6 keeps the 31-band defaults only for bands 15..30; bands 0..14 are rewritten with
    // its own frequencies and bandwidth code 27, which is 0.05 + 0.27 = 0.32 octaves.
    if (channel == 6) {
        for (int band = 0; band < static_cast<int>(kChannel6BandHz.size()); ++band) {
            PutBand(block, band, kChannel6BandHz[static_cast<std::size_t>(band)], kChannel6BandwidthCode);
        }
    }
    block[OutBlock::kOn] = 1;
    block[OutBlock::kPhase] = 0;
    PutWord(block, OutBlock::kGain, 60);  // 0 dB
    PutWord(block, OutBlock::kDelay, 0);
    block[OutBlock::kEQMode] = 0;  // PEQ
    block[OutBlock::kExtra] = 0;
    // High-pass at 20 Hz and low-pass at 20 kHz, both Butterworth 24 dB/Oct.
    const auto crossovers = block.subspan(OutBlock::kCrossover, XoverLayout::kSize);
    PutWord(crossovers, XoverLayout::kHighPassFreq, kMinFrequency);
    crossovers[XoverLayout::kHighPassFamily] = kFamilyButterworth;
    crossovers[XoverLayout::kHighPassSlope] = 2;
    PutWord(crossovers, XoverLayout::kLowPassFreq, kMaxFrequency);
    crossovers[XoverLayout::kLowPassFamily] = kFamilyButterworth;
    crossovers[XoverLayout::kLowPassSlope] = 2;
    // Only the first four mix bytes come from the table; channel must be below kImageOutputs to
    // index it.
    const auto& mix = kDefaultMix[static_cast<std::size_t>(channel)];
    std::copy(mix.begin(), mix.end(), block.begin() + OutBlock::kMix);
    // The factory block holds its limiter bytes from the start of the limiter item and its name
    // from the start of the name item, two bytes before where the record reads and writes them;
    // kept as the factory image has them (a read-back replaces them).
    const std::size_t limiter = kItemSize * OutBlock::kLimiterItem;
    constexpr std::array<std::uint8_t, 4> kFactoryLimiter = {104, 1, 106, 5};
    std::copy(kFactoryLimiter.begin(), kFactoryLimiter.end(),
              block.begin() + static_cast<std::ptrdiff_t>(limiter));
    const std::size_t name = kItemSize * OutBlock::kNameItem;
    // All but the last byte of the name item become blanks, and the last byte is the 0 terminator.
    std::fill_n(block.begin() + static_cast<std::ptrdiff_t>(name), kItemSize - 1, std::uint8_t{' '});
    block[name + kItemSize - 1] = 0;
}

// Unlike DefaultOutputBlock this does not clear the block, so bytes it leaves alone keep what the
// caller put there; InitImage zeroes the whole live image first. Bands get 1000 Hz and bandwidth
// code 0, which BandwidthFromCode reads as 0.09 octaves.
void DefaultInputBlock(std::span<std::uint8_t> block, bool music) {
    for (int band = 0; band < InBlock::kBandCount; ++band) {
        PutBand(block, band, 1000, 0);
    }
    if (music) {
        block[InBlock::kLevel] = 0;
        block[InBlock::kSwitch] = 0;
    }
    // The gate item after the gate byte and the limiter item after its bytes hold nothing.
    const auto zero = [&block](std::size_t from, int item) {
        const std::size_t end = kItemSize * static_cast<std::size_t>(item + 1);
        std::fill(block.begin() + static_cast<std::ptrdiff_t>(from),
                  block.begin() + static_cast<std::ptrdiff_t>(end), std::uint8_t{0});
    };
    zero(InBlock::kGate + 1, InBlock::kGateItem);
    zero(InBlock::kLimitB + 1, InBlock::kLimiterItem);
}

}  // namespace

// A function-local static, built on first use; C++ makes that first construction thread-safe.
CDeviceImage& TheDeviceImage() {
    static CDeviceImage image;
    return image;
}

// The whole reset runs under the model lock, so no reader sees a half-built image. live_ is zeroed
// before any block is written because the input helper relies on it.
void CDeviceImage::InitImage() {
    ModelLock lock(ModelMutex());
    live_.fill(0);
    auto live = std::span<std::uint8_t>(live_);
    DefaultInputBlock(live.subspan(kImageMicOffset, kImageInputBlockSize), false);
    DefaultInputBlock(live.subspan(kImageMusicOffset, kImageInputBlockSize), true);
    for (int c = 0; c < kImageOutputs; ++c) {
        // Only the sent part of each output block is written here, so its last two name bytes stay
        // 0 from the fill.
        DefaultOutputBlock(c, live.subspan(OutputBlockOffset(c), kOutputBlockSentSize));
    }
    // Only the first eight band items of the effect block get a band; the rest keep the zero fill.
    for (int band = 0; band < 8; ++band) {
        PutBand(live.subspan(kImageEffectOffset, kImageEffectBlockSize), band, 1000, 0);
    }
    // These single bytes are cleared after all blocks are written, so the zeros override anything
    // the helpers put there.
    for (std::size_t at : {162, 164, 165, 167, 172, 173, 174}) {
        live_[at] = 0;
    }

    // Each stored slot: bytes 0..14 blanks, byte 15 is 0, bytes 16..31 blanks, all later bytes 0.
    for (auto& image : store_) {
        image.fill(0);
        std::fill(image.begin(), image.begin() + 15, std::uint8_t{' '});
        image[15] = 0;
        std::fill(image.begin() + 16, image.begin() + 32, std::uint8_t{' '});
    }
    for (auto& record : effectPresets_) {
        record.fill(0);
    }

    // Value-initialising clears every system byte, including inputSource and panelSettings, before
    // the defaults below are set.
    system_ = SystemArea{};
    system_.master[SystemArea::kMasterOn] = 1;
    PutWord(system_.master, SystemArea::kMasterVolume, 60);
    for (std::size_t c = 0; c < kDefaultSpeakerTypes.size(); ++c) {
        system_.speakerTypes[c] = static_cast<std::uint8_t>(kDefaultSpeakerTypes[c]);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        // Writes 200 as a 16-bit word at bytes 0, 2 and 4, the three aux levels.
        PutWord(system_.auxLevels, 2 * i, 200);
    }
    std::fill(system_.sourceVolume.begin(), system_.sourceVolume.begin() + 5, std::uint8_t{50});
    // With the counter at 0 the next 14 status polls are ignored, as after a fader move.
    pollHoldOff_.store(0);
}

// Takes no lock: the span points into store_, so the caller must hold the model lock while using
// it. Example: slot 25 clamps to 20, index 19.
std::span<std::uint8_t, kImageSize> CDeviceImage::Store(int slot) {
    // Out-of-range slots are a programming error; clamp so that memory stays safe.
    const int index = std::clamp(slot, 1, kPresetSlots) - 1;
    return store_[static_cast<std::size_t>(index)];
}

// Example: number 5 clamps to 21 and gives index 0; number 40 gives index 19.
std::span<std::uint8_t, kEffectPresetSize> CDeviceImage::EffectPreset(int number) {
    const int index =
        std::clamp(number, kFirstEffectPreset, kFirstEffectPreset + kEffectPresets - 1) - kFirstEffectPreset;
    return effectPresets_[static_cast<std::size_t>(index)];
}

int CDeviceImage::MasterVolume() const {
    ModelLock lock(ModelMutex());
    return GetWord(system_.master, SystemArea::kMasterVolume);
}

void CDeviceImage::SetMasterVolume(int volume) {
    ModelLock lock(ModelMutex());
    PutWord(system_.master, SystemArea::kMasterVolume, volume);
}

// The sink pointer is loaded once; with no sink installed the event is dropped.
void CDeviceImage::Post(PostedEvent event) {
    if (MessageSink* sink = sink_.load()) {
        sink->Post(event);
    }
}

// The header is checked before locking since it only reads the frame. The length is little-endian:
// byte 9 = 0x20 and byte 10 = 0x01 give 288, so the frame needs at least 299 bytes; bytes beyond
// the payload are ignored.
bool CDeviceImage::ApplyReply(std::span<const std::uint8_t> frame) {
    constexpr std::size_t kPayloadStart = 11;
    if (frame.size() < kPayloadStart) {
        return false;
    }
    const int slot = frame[3];
    const int blockType = frame[4];
    const int channel = frame[5];
    const bool marked = frame[6] == kStoredSlotMarker;
    const std::size_t length = static_cast<std::size_t>(frame[9] | (frame[10] << 8));
    if (frame.size() < kPayloadStart + length) {
        return false;
    }
    const auto payload = frame.subspan(kPayloadStart, length);

    ModelLock lock(ModelMutex());
    switch (blockType) {
        case kBlockMic:
            if (channel != kMicChannel) {
                return false;
            }
            return ApplyBlock(slot, marked, kImageMicOffset, kImageInputBlockSize, payload);
        case kBlockMusic:
            if (channel != kMusicChannel) {
                return false;
            }
            return ApplyBlock(slot, marked, kImageMusicOffset, kImageInputBlockSize, payload);
        // channel is a byte, so it is never negative; only 0..7 pass. The full block size, name
        // bytes included, is accepted here.
        case kBlockOutput: {
            if (channel >= kImageOutputs) {
                return false;
            }
            if (!ApplyBlock(slot, marked, OutputBlockOffset(channel), kImageOutputBlockSize, payload)) {
                return false;
            }
            // The reply for the last output channel marks a read-back as finished. Unmarked posts
            // ReadBackDone with the frame's slot, marked slot 6 posts SlotsReadDone, marked slot 0
            // posts ReadBackDone{0}, and other marked slots post nothing.
            if (channel == kImageOutputs - 1) {
                if (!marked) {
                    Post(posted::ReadBackDone{slot});
                } else if (slot == 6) {
                    Post(posted::SlotsReadDone{});
                } else if (slot == 0) {
                    Post(posted::ReadBackDone{0});
                }
            }
            return true;
        }
        case kBlockEffect:
            return ApplyEffect(slot, marked, payload);
        case kBlockSystem:
            return ApplySystem(slot, channel, payload);
        default:
            return false;
    }
}

// Unmarked replies, and marked ones for slot 0, always land in the live image whatever their slot
// byte; marked slots above 20 are refused before anything is copied.
bool CDeviceImage::ApplyBlock(int slot, bool marked, std::size_t offset, std::size_t space,
                              std::span<const std::uint8_t> payload) {
    if (payload.size() > space) {
        return false;
    }
    std::span<std::uint8_t> image = live_;
    if (marked && slot > 0) {
        if (slot > kPresetSlots) {
            return false;
        }
        image = store_[static_cast<std::size_t>(slot - 1)];
    }
    std::copy(payload.begin(), payload.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

// Marked 21..40 goes into that preset's record after its 16 name bytes, leaving the name
// untouched; marked 41 and up is refused; marked 1..20 goes into the stored slot's effect block;
// everything else goes into the live image. Only the reply for preset 40 posts EffectPresetsDone.
bool CDeviceImage::ApplyEffect(int slot, bool marked, std::span<const std::uint8_t> payload) {
    if (payload.size() > kImageEffectRecordSize) {
        return false;
    }
    if (marked && slot >= kFirstEffectPreset) {
        if (slot >= kFirstEffectPreset + kEffectPresets) {
            return false;
        }
        auto& record = effectPresets_[static_cast<std::size_t>(slot - kFirstEffectPreset)];
        std::copy(payload.begin(), payload.end(), record.begin() + kEffectPresetNameSize);
        if (slot == kFirstEffectPreset + kEffectPresets - 1) {
            Post(posted::EffectPresetsDone{slot});
        }
        return true;
    }
    if (marked && slot >= 1) {
        auto& image = store_[static_cast<std::size_t>(slot - 1)];
        std::copy(payload.begin(), payload.end(), image.begin() + kImageEffectOffset);
        return true;
    }
    std::copy(payload.begin(), payload.end(), live_.begin() + kImageEffectOffset);
    // An unmarked reply whose slot byte is 21 or more is an effect preset loaded live, and is
    // reported as such.
    if (!marked && slot >= kFirstEffectPreset) {
        Post(posted::EffectRecord{slot});
    }
    return true;
}

bool CDeviceImage::ApplySystem(int slot, int code, std::span<const std::uint8_t> payload) {
    // A payload shorter than the target block overwrites only its first bytes; the rest keep their
    // old values.
    auto copyInto = [&payload](std::span<std::uint8_t> block) {
        if (payload.size() > block.size()) {
            return false;
        }
        std::copy(payload.begin(), payload.end(), block.begin());
        return true;
    };
    switch (code) {
        case kSysMaster:
            return copyInto(system_.master);
        case kSysSpeakerTypes:
            return copyInto(system_.speakerTypes);
        case kSysAuxLevels:
            return copyInto(system_.auxLevels);
        case kSysSourceVolume:
            return copyInto(system_.sourceVolume);
        case kSysPanelSettings:
            if (!copyInto(system_.panelSettings)) {
                return false;
            }
            Post(posted::PanelSettings{});
            return true;
        // Exactly 17 bytes are taken even from a longer payload; the 18th identity byte is never
        // written here.
        case kSysIdentity: {
            constexpr std::size_t kIdentityChars = 17;
            if (payload.size() < kIdentityChars) {
                return false;
            }
            std::copy_n(payload.begin(), kIdentityChars, system_.identity.begin());
            Post(posted::DeviceIdentity{});
            return true;
        }
        // Here slot 0 means the live image and 1..20 a stored slot, with no marker check; the name
        // is written from the image's first byte. Codes without a case, the factory-reset code
        // among them, are refused.
        case kSysSlotName: {
            // The unit's slot names are 13 characters; the last two places are always blanks.
            constexpr std::size_t kUnitNameChars = 13;
            if (payload.size() < kUnitNameChars || slot > kPresetSlots) {
                return false;
            }
            std::span<std::uint8_t> image = live_;
            if (slot > 0) {
                image = store_[static_cast<std::size_t>(slot - 1)];
            }
            std::copy_n(payload.begin(), kUnitNameChars, image.begin());
            image[13] = ' ';
            image[14] = ' ';
            Post(posted::SlotName{});
            return true;
        }
        // Payload byte 0 is the unit's master volume, byte 1 its master-on flag, byte 2 its input
        // source.
        case kSysStatusPoll:
            if (payload.size() < 3) {
                return false;
            }
            ApplyStatusPoll(payload);
            return true;
        default:
            return false;
    }
}

// Trace after ResetPollHoldOff: polls 1..14 raise the counter to 1..14 and return; poll 15 raises
// it to 15 and goes on, as does every later poll. At most one difference is posted per poll,
// checked in the order source, volume, master on.
void CDeviceImage::ApplyStatusPoll(std::span<const std::uint8_t> payload) {
    // The counter stops at its limit; until then the unit's report is not trusted (the user just
    // moved the fader and the unit may still report the old value).
    if (pollHoldOff_.load() < kPollHoldOff) {
        pollHoldOff_.fetch_add(1);
    }
    if (pollHoldOff_.load() < kPollHoldOff) {
        return;
    }
    if (payload[2] != system_.inputSource) {
        Post(posted::UnitSource{payload[2]});
    } else if (payload[0] != MasterVolume()) {
        Post(posted::UnitVolume{payload[0]});
    } else if (payload[1] != system_.master[SystemArea::kMasterOn]) {
        Post(posted::UnitMasterOn{payload[1]});
    }
}
