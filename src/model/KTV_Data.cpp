/*
 * Keeps the effect, microphone, music and output records in step with the unit's parameter image,
 * and picks the next edit to send, one per call. Edits raise pending flags or filter changed
 * flags. NextChange takes them in a fixed order, writes that one item from its record into the
 * live image, and builds its command. WriteAll and ApplyImage move whole records to and from an
 * image; ApplyImage first pulls the crossovers of the low-numbered outputs into range. Only record
 * 0 of the microphone and music lists takes part in image transfers.
 */
#include "model/KTV_Data.h"

#include "model/BlockLayout.h"
#include "model/CommandFrame.h"
#include "model/ModelMutex.h"

namespace {

// A fixed-size view of the channel's block inside the live image, so the item writers edit the
// image in place.
OutBlockSpan LiveOutputBlock(int channel) {
    return TheDeviceImage().Live().subspan(OutputBlockOffset(channel)).first<OutBlock::kSize>();
}

InBlockSpan LiveInputBlock(std::size_t offset) {
    return TheDeviceImage().Live().subspan(offset).first<InBlock::kSize>();
}

// Only the outputs the unit drives as full-range channels hold their crossovers in the audio band;
// outputs 6 and 7 keep whatever the unit reports.
constexpr int kLastClampedOutput = 5;

}  // namespace

CKTV_Data::CKTV_Data() {
    m_OutList.ResetLinks();
}

// Covers the effect record and every record of each list, not only record 0.
void CKTV_Data::ClearPending(bool value) {
    ModelLock lock(ModelMutex());
    m_Effect.ClearPending(value);
    for (int i = 0; i < m_MicList.GetSize(); ++i) {
        m_MicList.GetAt(i).ClearPending(value);
    }
    for (int i = 0; i < m_MusicList.GetSize(); ++i) {
        m_MusicList.GetAt(i).ClearPending(value);
    }
    for (int c = 0; c < m_OutList.GetSize(); ++c) {
        m_OutList.GetAt(c).ClearPending(value);
    }
}

void CKTV_Data::WriteAll() {
    ModelLock lock(ModelMutex());
    auto live = TheDeviceImage().Live();
    m_Effect.WriteAll(live.subspan(kImageEffectOffset).first<EffectBlock::kSize>());
    m_MicList.GetAt(0).WriteAll(LiveInputBlock(kImageMicOffset));
    m_MusicList.GetAt(0).WriteAll(LiveInputBlock(kImageMusicOffset));
    for (int c = 0; c < m_OutList.GetSize(); ++c) {
        m_OutList.GetAt(c).WriteAll(LiveOutputBlock(c));
    }
}

// slot only decides whether the effect record loads: 0 or 6 load it, and any other value, such as
// -1, leaves it unchanged.
void CKTV_Data::ApplyImage(std::span<std::uint8_t, kImageSize> image, int slot) {
    ModelLock lock(ModelMutex());
    if (slot == 0 || slot == 6) {
        m_Effect.ApplyImage(image.subspan(kImageEffectOffset).first<EffectBlock::kSize>());
    }
    m_MicList.GetAt(0).ApplyImage(image.subspan(kImageMicOffset).first<InBlock::kSize>());
    m_MusicList.GetAt(0).ApplyImage(image.subspan(kImageMusicOffset).first<InBlock::kSize>());
    for (int c = 0; c < m_OutList.GetSize(); ++c) {
        const auto block = image.subspan(OutputBlockOffset(c)).first<OutBlock::kSize>();
        // For outputs 0..kLastClampedOutput, a high-pass word above kMaxFrequency is rewritten as
        // kMaxFrequency, and a low-pass word below kMinFrequency as kMinFrequency. The rewrite
        // happens in the caller's image, before the record reads the block.
        if (c <= kLastClampedOutput) {
            const std::size_t highPass = OutBlock::kCrossover + XoverLayout::kHighPassFreq;
            const std::size_t lowPass = OutBlock::kCrossover + XoverLayout::kLowPassFreq;
            if (GetWord(block, highPass) > kMaxFrequency) {
                PutWord(block, highPass, kMaxFrequency);
            }
            if (GetWord(block, lowPass) < kMinFrequency) {
                PutWord(block, lowPass, kMinFrequency);
            }
        }
        m_OutList.GetAt(c).ApplyImage(block);
    }
}

// An out-of-range channel or an unknown item returns an empty SendData and writes nothing. For an
// item below the band count, the command names the band's own band index rather than its position.
SendData CKTV_Data::WriteOutputItem(int channel, int item) {
    ModelLock lock(ModelMutex());
    if (channel < 0 || channel >= m_OutList.GetSize()) {
        return {};
    }
    CKTV_OutData& out = m_OutList.GetAt(channel);
    const OutBlockSpan block = LiveOutputBlock(channel);
    BlockItem written;
    if (item >= 0 && item < out.GetBandCount()) {
        written = out.WriteBand(block, item, out.GetEQ().GetBandIndex(item));
    } else {
        switch (item) {
            case OutBlock::kBasicItem:
                written = out.WriteBasic(block);
                break;
            case OutBlock::kCrossoverItem:
                written = out.WriteCrossover(block);
                break;
            case OutBlock::kMixItemA:
            case OutBlock::kMixItemB:
                written = out.WriteMix(block, item);
                break;
            case OutBlock::kLimiterItem:
                written = out.WriteLimiter(block);
                break;
            case OutBlock::kNameItem:
                written = out.WriteName(block);
                break;
            default:
                return {};
        }
    }
    return BuildItemWrite(kBlockOutput, channel, written.item);
}

// Has no lock of its own; WriteMicItem and WriteMusicItem hold ModelMutex around the call. The
// command is addressed by the record's block type and channel.
SendData CKTV_Data::WriteInputItem(CKTV_InData& input, std::size_t offset, int item) {
    const InBlockSpan block = LiveInputBlock(offset);
    BlockItem written;
    if (item >= 0 && item < input.GetBandCount()) {
        written = input.WriteBand(block, item, input.GetEQ().GetBandIndex(item));
    } else {
        switch (item) {
            case InBlock::kBasicItem:
                written = input.WriteBasic(block);
                break;
            case InBlock::kCrossoverItem:
                written = input.WriteCrossover(block);
                break;
            case InBlock::kGateItem:
                written = input.WriteGate(block);
                break;
            case InBlock::kLimiterItem:
                written = input.WriteLimiter(block);
                break;
            case InBlock::kNameItem:
                written = input.WriteName(block);
                break;
            default:
                return {};
        }
    }
    return BuildItemWrite(input.GetBlockType(), input.GetChannel(), written.item);
}

SendData CKTV_Data::WriteMicItem(int item) {
    ModelLock lock(ModelMutex());
    return WriteInputItem(m_MicList.GetAt(0), kImageMicOffset, item);
}

SendData CKTV_Data::WriteMusicItem(int item) {
    ModelLock lock(ModelMutex());
    return WriteInputItem(m_MusicList.GetAt(0), kImageMusicOffset, item);
}

// Runs under NextChange's lock. Order within an output: name, basic, crossovers, mix A, mix B,
// limiter, then the lowest changed band. Each Take clears its flag, so one raise is sent once.
SendData CKTV_Data::NextOutputChange(int channel) {
    CKTV_OutData& out = m_OutList.GetAt(channel);
    if (out.TakeNamePending()) {
        return WriteOutputItem(channel, OutBlock::kNameItem);
    }
    if (out.TakeBasicPending()) {
        return WriteOutputItem(channel, OutBlock::kBasicItem);
    }
    // Both crossovers travel in one item; each steps one octave toward its target per call.
    CFilter& highPass = out.GetHighPass();
    CFilter& lowPass = out.GetLowPass();
    // Each changed crossover steps before the write, so the item carries the stepped sent
    // frequency. Its flag stays up until the target is reached, so a target three steps away sends
    // the crossover item on three successive calls while the later items wait.
    const bool highPassChanged = highPass.GetChanged() != 0;
    if (highPassChanged) {
        highPass.StepFrequency(0);
    }
    const bool lowPassChanged = lowPass.GetChanged() != 0;
    if (lowPassChanged) {
        lowPass.StepFrequency(0);
    }
    if (highPassChanged || lowPassChanged) {
        return WriteOutputItem(channel, OutBlock::kCrossoverItem);
    }
    if (out.TakeMixPendingA()) {
        return WriteOutputItem(channel, OutBlock::kMixItemA);
    }
    if (out.TakeMixPendingB()) {
        return WriteOutputItem(channel, OutBlock::kMixItemB);
    }
    if (out.TakeLimitPending()) {
        return WriteOutputItem(channel, OutBlock::kLimiterItem);
    }
    // Only the first changed band is stepped and sent per call; a band still travelling keeps its
    // place at the head.
    for (int band = 0; band < out.GetBandCount(); ++band) {
        CFilter& filter = out.GetBand(band);
        if (filter.GetChanged()) {
            filter.StepFrequency(0);
            return WriteOutputItem(channel, band);
        }
    }
    return {};
}

// Order: master volume, auxiliary levels, music basic, music gate, then each output by channel;
// with nothing pending, the status poll is sent. exchange reads and clears each atomic flag at
// once, so a raise from the view made after it is kept for the next call.
SendData CKTV_Data::NextChange() {
    ModelLock lock(ModelMutex());
    if (m_bMasterVolumePending.exchange(false)) {
        return BuildSystemWrite(kSysMaster, 0);
    }
    if (m_bAuxLevelsPending.exchange(false)) {
        return BuildSystemWrite(kSysAuxLevels, 0);
    }
    // Of the inputs only the music record's basic and gate items are sent one by one; the other
    // input and effect edits travel as whole blocks sent by the panels.
    CMusic_InData& music = m_MusicList.GetAt(0);
    if (music.TakeBasicPending()) {
        return WriteMusicItem(InBlock::kBasicItem);
    }
    if (music.TakeGatePending()) {
        return WriteMusicItem(InBlock::kGateItem);
    }
    for (int c = 0; c < m_OutList.GetSize(); ++c) {
        SendData change = NextOutputChange(c);
        if (!change.Empty()) {
            return change;
        }
    }
    return BuildStatusPoll();
}
