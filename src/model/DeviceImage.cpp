#include "model/DeviceImage.h"

#include <algorithm>

#include "model/BlockLayout.h"
#include "model/DataDefine.h"
#include "model/MessageSink.h"
#include "model/Messages.h"
#include "model/ModelMutex.h"

namespace {

void PutBand(std::span<std::uint8_t> block, int band, int hz, int bandwidthCode) {
    const std::size_t at = 8 * static_cast<std::size_t>(band);
    PutWord(block, at, hz);
    PutWord(block, at + 2, 600);  // 0 dB
    PutWord(block, at + 4, bandwidthCode);
    block[at + 6] = 0;
    block[at + 7] = 0;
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

void DefaultOutputBlock(int channel, std::span<std::uint8_t> block) {
    std::fill(block.begin(), block.end(), std::uint8_t{0});
    for (int band = 0; band < 31; ++band) {
        PutBand(block, band, kDefaultBandHz[static_cast<std::size_t>(band)], kDefaultBandwidthCode);
    }
    if (channel == 6) {
        for (int band = 0; band < 15; ++band) {
            PutBand(block, band, kChannel6BandHz[static_cast<std::size_t>(band)], kChannel6BandwidthCode);
        }
    }
    block[248] = 1;           // on
    block[249] = 0;           // polarity
    PutWord(block, 250, 60);  // gain step, 0 dB
    PutWord(block, 252, 0);   // delay
    block[254] = 0;           // PEQ
    block[255] = 0;
    PutWord(block, 256, 20);  // high-pass, Butterworth 24 dB/Oct
    block[258] = 2;
    block[259] = 2;
    PutWord(block, 260, 20000);  // low-pass, Butterworth 24 dB/Oct
    block[262] = 2;
    block[263] = 2;
    const auto& mix = kDefaultMix[static_cast<std::size_t>(channel)];
    std::copy(mix.begin(), mix.end(), block.begin() + 264);
    block[280] = 104;
    block[281] = 1;
    block[282] = 106;
    block[283] = 5;
    std::fill(block.begin() + 288, block.begin() + 295, std::uint8_t{' '});
    block[295] = 0;
}

void DefaultInputBlock(std::span<std::uint8_t> block, bool music) {
    for (int band = 0; band < 9; ++band) {
        PutBand(block, band, 1000, 0);
    }
    if (music) {
        block[72] = 0;
        block[74] = 0;
    }
    block[89] = 0;
    std::fill(block.begin() + 90, block.begin() + 96, std::uint8_t{0});
    std::fill(block.begin() + 100, block.begin() + 104, std::uint8_t{0});
}

}  // namespace

CDeviceImage& TheDeviceImage() {
    static CDeviceImage image;
    return image;
}

void CDeviceImage::InitImage() {
    ModelLock lock(ModelMutex());
    m_live.fill(0);
    auto live = std::span<std::uint8_t>(m_live);
    DefaultInputBlock(live.subspan(kImageMicOffset, kImageInputBlockSize), false);
    DefaultInputBlock(live.subspan(kImageMusicOffset, kImageInputBlockSize), true);
    for (int c = 0; c < kImageOutputs; ++c) {
        DefaultOutputBlock(c, live.subspan(OutputBlockOffset(c), kOutputBlockSentSize));
    }
    for (int band = 0; band < 8; ++band) {
        PutBand(live.subspan(kImageEffectOffset, kImageEffectBlockSize), band, 1000, 0);
    }
    for (std::size_t at : {162, 164, 165, 167, 172, 173, 174}) {
        m_live[at] = 0;
    }

    for (auto& image : m_store) {
        image.fill(0);
        std::fill(image.begin(), image.begin() + 15, std::uint8_t{' '});
        image[15] = 0;
        std::fill(image.begin() + 16, image.begin() + 32, std::uint8_t{' '});
    }
    for (auto& record : m_effectPresets) {
        record.fill(0);
    }

    m_system = SystemArea{};
    m_system.master[SystemArea::kMasterOn] = 1;
    PutWord(m_system.master, SystemArea::kMasterVolume, 60);
    for (std::size_t c = 0; c < kDefaultSpeakerTypes.size(); ++c) {
        m_system.speakerTypes[c] = static_cast<std::uint8_t>(kDefaultSpeakerTypes[c]);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        PutWord(m_system.auxLevels, 2 * i, 200);
    }
    std::fill(m_system.sourceVolume.begin(), m_system.sourceVolume.begin() + 5, std::uint8_t{50});
    m_pollHoldOff.store(0);
}

std::span<std::uint8_t, kImageSize> CDeviceImage::Store(int slot) {
    // Out-of-range slots are a programming error; clamp so that memory stays safe.
    const int index = std::clamp(slot, 1, kPresetSlots) - 1;
    return m_store[static_cast<std::size_t>(index)];
}

std::span<std::uint8_t, kEffectPresetSize> CDeviceImage::EffectPreset(int number) {
    const int index =
        std::clamp(number, kFirstEffectPreset, kFirstEffectPreset + kEffectPresets - 1) - kFirstEffectPreset;
    return m_effectPresets[static_cast<std::size_t>(index)];
}

int CDeviceImage::MasterVolume() const {
    ModelLock lock(ModelMutex());
    return GetWord(m_system.master, SystemArea::kMasterVolume);
}

void CDeviceImage::SetMasterVolume(int volume) {
    ModelLock lock(ModelMutex());
    PutWord(m_system.master, SystemArea::kMasterVolume, volume);
}

void CDeviceImage::Post(unsigned message, std::uintptr_t wParam) {
    if (MessageSink* sink = m_sink.load()) {
        sink->Post(message, wParam, 0);
    }
}

bool CDeviceImage::DeviceImage(std::span<const std::uint8_t> frame) {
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
        case kBlockOutput: {
            if (channel >= kImageOutputs) {
                return false;
            }
            if (!ApplyBlock(slot, marked, OutputBlockOffset(channel), kImageOutputBlockSize, payload)) {
                return false;
            }
            if (channel == kImageOutputs - 1) {
                if (!marked) {
                    Post(WM_READBACK_DONE, static_cast<std::uintptr_t>(slot));
                } else if (slot == 6) {
                    Post(WM_SLOTS_READ_DONE, 6);
                } else if (slot == 0) {
                    Post(WM_READBACK_DONE, 0);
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

bool CDeviceImage::ApplyBlock(int slot, bool marked, std::size_t offset, std::size_t space,
                              std::span<const std::uint8_t> payload) {
    if (payload.size() > space) {
        return false;
    }
    std::span<std::uint8_t> image = m_live;
    if (marked && slot > 0) {
        if (slot > kPresetSlots) {
            return false;
        }
        image = m_store[static_cast<std::size_t>(slot - 1)];
    }
    std::copy(payload.begin(), payload.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

bool CDeviceImage::ApplyEffect(int slot, bool marked, std::span<const std::uint8_t> payload) {
    if (payload.size() > kImageEffectRecordSize) {
        return false;
    }
    if (marked && slot >= kFirstEffectPreset) {
        if (slot >= kFirstEffectPreset + kEffectPresets) {
            return false;
        }
        auto& record = m_effectPresets[static_cast<std::size_t>(slot - kFirstEffectPreset)];
        std::copy(payload.begin(), payload.end(), record.begin() + kEffectPresetNameSize);
        if (slot == kFirstEffectPreset + kEffectPresets - 1) {
            Post(WM_EFFECT_PRESETS_DONE, static_cast<std::uintptr_t>(slot));
        }
        return true;
    }
    if (marked && slot >= 1) {
        auto& image = m_store[static_cast<std::size_t>(slot - 1)];
        std::copy(payload.begin(), payload.end(), image.begin() + kImageEffectOffset);
        return true;
    }
    std::copy(payload.begin(), payload.end(), m_live.begin() + kImageEffectOffset);
    if (!marked && slot >= kFirstEffectPreset) {
        Post(WM_EFFECT_RECORD, static_cast<std::uintptr_t>(slot));
    }
    return true;
}

bool CDeviceImage::ApplySystem(int slot, int code, std::span<const std::uint8_t> payload) {
    auto copyInto = [&payload](std::span<std::uint8_t> block) {
        if (payload.size() > block.size()) {
            return false;
        }
        std::copy(payload.begin(), payload.end(), block.begin());
        return true;
    };
    switch (code) {
        case kSysMaster:
            return copyInto(m_system.master);
        case kSysSpeakerTypes:
            return copyInto(m_system.speakerTypes);
        case kSysAuxLevels:
            return copyInto(m_system.auxLevels);
        case kSysSourceVolume:
            return copyInto(m_system.sourceVolume);
        case kSysPanelSettings:
            if (!copyInto(m_system.panelSettings)) {
                return false;
            }
            Post(WM_PANEL_SETTINGS, 0);
            return true;
        case kSysIdentity: {
            constexpr std::size_t kIdentityChars = 17;
            if (payload.size() < kIdentityChars) {
                return false;
            }
            std::copy_n(payload.begin(), kIdentityChars, m_system.identity.begin());
            Post(WM_DEVICE_IDENTITY, 0);
            return true;
        }
        case kSysSlotName: {
            // The unit's slot names are 13 characters; the last two places are always blanks.
            constexpr std::size_t kUnitNameChars = 13;
            if (payload.size() < kUnitNameChars || slot > kPresetSlots) {
                return false;
            }
            std::span<std::uint8_t> image = m_live;
            if (slot > 0) {
                image = m_store[static_cast<std::size_t>(slot - 1)];
            }
            std::copy_n(payload.begin(), kUnitNameChars, image.begin());
            image[13] = ' ';
            image[14] = ' ';
            Post(WM_SLOT_NAME, 0);
            return true;
        }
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

void CDeviceImage::ApplyStatusPoll(std::span<const std::uint8_t> payload) {
    // The counter stops at its limit; until then the unit's report is not trusted (the user just
    // moved the fader and the unit may still report the old value).
    if (m_pollHoldOff.load() < kPollHoldOff) {
        m_pollHoldOff.fetch_add(1);
    }
    if (m_pollHoldOff.load() < kPollHoldOff) {
        return;
    }
    if (payload[2] != m_system.inputSource) {
        Post(WM_UNIT_SOURCE, payload[2]);
    } else if (payload[0] != MasterVolume()) {
        Post(WM_UNIT_VOLUME, payload[0]);
    } else if (payload[1] != m_system.master[SystemArea::kMasterOn]) {
        Post(WM_UNIT_MASTER_ON, payload[1]);
    }
}
