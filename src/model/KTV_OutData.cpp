/*
 * Keeps one output channel's settings in the unit's codes and moves them between the record and
 * the channel's block of the device image. Setters and getters lock the model mutex, and each
 * setter sets the pending flag of the item it touches to the online flag. Phase, gain and EQ mode
 * edits pass the gain, EQ mode and extra byte to every other output of the same link group, and
 * limiter edits pass the whole limiter. The Write methods encode items into the block and return
 * them for a command, ApplyImage and RestoreItem decode them back, and the Take methods report and
 * clear a flag for the change tracker.
 */
#include "model/KTV_OutData.h"

#include <algorithm>
#include <cassert>

#include "model/LinkGroupTable.h"
#include "model/ModelMutex.h"
#include "model/UnitName.h"

namespace {

// Returns the flag as it was and clears it, so a pending item is reported once.
bool Take(bool& flag) {
    const bool was = flag;
    flag = false;
    return was;
}

// Band n's bytes start at n * OutBlock::kItemSize and span BandLayout::kSize; for example, band 2
// starts at 2 * kItemSize, one item slot per band.
std::span<std::uint8_t, BandLayout::kSize> BandField(OutBlockSpan block, int band) {
    return block.subspan(static_cast<std::size_t>(band) * OutBlock::kItemSize).first<BandLayout::kSize>();
}

}  // namespace

// Rebuilds the EQ curve from the current filter values; CopyFrom and RestoreItem end with it.
void CKTV_OutData::Recompute() {
    m_EQ.UpdateCurve();
}

dsp::Response CKTV_OutData::GetResponseDb() const {
    return m_EQ.GetCurveDb();
}

template <typename F>
void CKTV_OutData::ForEachLinked(F&& f) {
    LinkGroupTable& links = LinkGroups();
    // Only a record that stands for its channel in the table has links; a scratch copy has none.
    if (links.GetOutput(m_nChannel) != this) {
        return;
    }
    // Others gives the channels sharing this channel's group; the checks skip channels with no
    // record and this record itself.
    for (const int ch : links.Others(m_nChannel)) {
        CKTV_OutData* other = links.GetOutput(ch);
        if (other != nullptr && other != this) {
            f(*other);
        }
    }
}

// On, phase and delay are not shared. Gain off is derived from the copied gain, and ApplyEQMode
// runs only when the modes differ, so an unchanged mode does not call SetGraphicAll on the other
// output's EQ.
void CKTV_OutData::PropagateBasic() {
    ForEachLinked([this](CKTV_OutData& other) {
        other.m_nGain = m_nGain;
        other.m_bGainOff = other.m_nGain == 0;
        if (other.m_nEQMode != m_nEQMode) {
            other.ApplyEQMode(m_nEQMode);
        }
        other.m_nExtra = m_nExtra;
        other.RaiseBasic();
    });
}

// Only the first min(own, other) bands are copied, so a record with more bands keeps the rest.
// GetGain gives dB, so it passes through GainCodeFromDb before SetGainCode; slope and frequency
// are set with raise true so the other output marks them changed.
void CKTV_OutData::ShareBandsWithLinked() {
    ModelLock lock(ModelMutex());
    ForEachLinked([this](CKTV_OutData& other) {
        const int bands = std::min(GetBandCount(), other.GetBandCount());
        for (int i = 0; i < bands; ++i) {
            const CFilter& from = m_EQ.GetFilter(i);
            CFilter& to = other.GetBand(i);
            to.SetKind(from.GetKind());
            to.SetSlope(from.GetSlope(), true);
            to.SetFrequency(from.GetFrequency(), true);
            to.SetBandwidthCode(from.GetBandwidthCode());
            to.SetGainCode(GainCodeFromDb(from.GetGain()));
            to.SetFlat(from.GetFlat());
        }
    });
}

// Copies threshold, attack and release to each linked output and raises its limit flag.
void CKTV_OutData::PropagateLimiter() {
    ForEachLinked([this](CKTV_OutData& other) {
        other.m_nLimitThreshold = m_nLimitThreshold;
        other.m_nLimitAttack = m_nLimitAttack;
        other.m_nLimitRelease = m_nLimitRelease;
        other.RaiseLimit();
    });
}

// Stores the mode and hands it to the EQ set's SetGraphicAll; no flag is raised here, so each
// caller raises basic itself.
void CKTV_OutData::ApplyEQMode(std::uint8_t mode) {
    m_nEQMode = mode;
    m_EQ.SetGraphicAll(mode);
}

// The name is converted into the unit's character set before it is stored; no linked output
// receives it.
void CKTV_OutData::SetName(const std::string& name) {
    ModelLock lock(ModelMutex());
    m_strName = UnitName::ToUnit(name);
    m_bNamePending = g_nOnline.load();
}

void CKTV_OutData::SetOn(std::uint8_t on) {
    ModelLock lock(ModelMutex());
    m_bOn = on;
    RaiseBasic();
}

// PropagateBasic does not copy phase; linked outputs get this output's gain, EQ mode and extra
// byte with their basic flag raised.
void CKTV_OutData::SetPhase(std::uint8_t phase) {
    ModelLock lock(ModelMutex());
    m_nPhase = phase;
    RaiseBasic();
    PropagateBasic();
}

// A step of 0 marks the gain off.
void CKTV_OutData::SetGain(std::int16_t step) {
    ModelLock lock(ModelMutex());
    m_nGain = step;
    m_bGainOff = step == 0;
    RaiseBasic();
    PropagateBasic();
}

// Delay stays with this output; linked outputs are not touched.
void CKTV_OutData::SetDelay(std::int16_t delay) {
    ModelLock lock(ModelMutex());
    m_nDelay = delay;
    RaiseBasic();
}

void CKTV_OutData::SetEQMode(std::uint8_t mode) {
    ModelLock lock(ModelMutex());
    ApplyEQMode(mode);
    RaiseBasic();
    PropagateBasic();
}

// Limiter edits raise the limit item here and on every linked output.
void CKTV_OutData::SetLimitThreshold(std::int16_t step) {
    ModelLock lock(ModelMutex());
    m_nLimitThreshold = step;
    RaiseLimit();
    PropagateLimiter();
}

void CKTV_OutData::SetLimitAttack(std::uint8_t step) {
    ModelLock lock(ModelMutex());
    m_nLimitAttack = step;
    RaiseLimit();
    PropagateLimiter();
}

void CKTV_OutData::SetLimitRelease(std::uint8_t index) {
    ModelLock lock(ModelMutex());
    m_nLimitRelease = index;
    RaiseLimit();
    PropagateLimiter();
}

// Levels before kMixLevelsA travel in item A, the rest in item B. Both comparisons run before
// m_nMix is overwritten. The named item's flag is always set to the online flag, the other's only
// when its part differs; for example, SetMixA with only a level past the split changed sets both A
// and B.
void CKTV_OutData::SetMix(const MixLevels& levels, int item) {
    ModelLock lock(ModelMutex());
    const auto split = static_cast<std::ptrdiff_t>(OutBlock::kMixLevelsA);
    const bool changedA = !std::equal(levels.begin(), levels.begin() + split, m_nMix.begin());
    const bool changedB = !std::equal(levels.begin() + split, levels.end(), m_nMix.begin() + split);
    m_nMix = levels;
    const bool online = g_nOnline.load() != 0;
    if (item == OutBlock::kMixItemA || changedA) {
        m_bMixPendingA = online;
    }
    if (item == OutBlock::kMixItemB || changedB) {
        m_bMixPendingB = online;
    }
}

void CKTV_OutData::SetMixA(const MixLevels& levels) {
    SetMix(levels, OutBlock::kMixItemA);
}

void CKTV_OutData::SetMixB(const MixLevels& levels) {
    SetMix(levels, OutBlock::kMixItemB);
}

// ForEachLinked compares the table's record at this channel with this record, so a channel that
// does not match the table turns linking off; no Write method carries the channel, so nothing is
// raised.
void CKTV_OutData::SetChannel(std::uint8_t channel) {
    ModelLock lock(ModelMutex());
    m_nChannel = channel;
}

// Display colors only: no Write method carries them, so nothing is raised.
void CKTV_OutData::SetColors(ColorRef color, Argb argb) {
    ModelLock lock(ModelMutex());
    m_crColor = color;
    m_argbColor = argb;
}

// Converts the stored unit bytes to UTF-8 on each call; GetNameBytes returns them unconverted.
std::string CKTV_OutData::GetName() const {
    ModelLock lock(ModelMutex());
    return UnitName::ToText(m_strName);
}

std::string CKTV_OutData::GetNameBytes() const {
    ModelLock lock(ModelMutex());
    return m_strName;
}

std::uint8_t CKTV_OutData::GetOn() const {
    ModelLock lock(ModelMutex());
    return m_bOn;
}

std::uint8_t CKTV_OutData::GetPhase() const {
    ModelLock lock(ModelMutex());
    return m_nPhase;
}

// Gives 0 while the gain is off, the same value WriteBasic puts in the block.
std::int16_t CKTV_OutData::GetGain() const {
    ModelLock lock(ModelMutex());
    return m_bGainOff ? std::int16_t{0} : m_nGain;
}

std::int16_t CKTV_OutData::GetGainStep() const {
    ModelLock lock(ModelMutex());
    return m_nGain;
}

bool CKTV_OutData::GetGainOff() const {
    ModelLock lock(ModelMutex());
    return m_bGainOff;
}

std::int16_t CKTV_OutData::GetDelay() const {
    ModelLock lock(ModelMutex());
    return m_nDelay;
}

std::uint8_t CKTV_OutData::GetEQMode() const {
    ModelLock lock(ModelMutex());
    return m_nEQMode;
}

std::uint8_t CKTV_OutData::GetExtra() const {
    ModelLock lock(ModelMutex());
    return m_nExtra;
}

std::int16_t CKTV_OutData::GetLimitThreshold() const {
    ModelLock lock(ModelMutex());
    return m_nLimitThreshold;
}

std::uint8_t CKTV_OutData::GetLimitAttack() const {
    ModelLock lock(ModelMutex());
    return m_nLimitAttack;
}

std::uint8_t CKTV_OutData::GetLimitRelease() const {
    ModelLock lock(ModelMutex());
    return m_nLimitRelease;
}

CKTV_OutData::MixLevels CKTV_OutData::GetMix() const {
    ModelLock lock(ModelMutex());
    return m_nMix;
}

std::uint8_t CKTV_OutData::GetChannel() const {
    ModelLock lock(ModelMutex());
    return m_nChannel;
}

ColorRef CKTV_OutData::GetColor() const {
    ModelLock lock(ModelMutex());
    return m_crColor;
}

Argb CKTV_OutData::GetArgb() const {
    ModelLock lock(ModelMutex());
    return m_argbColor;
}

bool CKTV_OutData::GetAllFlat() const {
    ModelLock lock(ModelMutex());
    return m_bAllFlat;
}

bool CKTV_OutData::GetNamePending() const {
    ModelLock lock(ModelMutex());
    return m_bNamePending;
}

bool CKTV_OutData::GetBasicPending() const {
    ModelLock lock(ModelMutex());
    return m_bBasicPending;
}

bool CKTV_OutData::GetMixPendingA() const {
    ModelLock lock(ModelMutex());
    return m_bMixPendingA;
}

bool CKTV_OutData::GetMixPendingB() const {
    ModelLock lock(ModelMutex());
    return m_bMixPendingB;
}

bool CKTV_OutData::GetLimitPending() const {
    ModelLock lock(ModelMutex());
    return m_bLimitPending;
}

bool CKTV_OutData::TakeNamePending() {
    ModelLock lock(ModelMutex());
    return Take(m_bNamePending);
}

bool CKTV_OutData::TakeBasicPending() {
    ModelLock lock(ModelMutex());
    return Take(m_bBasicPending);
}

bool CKTV_OutData::TakeMixPendingA() {
    ModelLock lock(ModelMutex());
    return Take(m_bMixPendingA);
}

bool CKTV_OutData::TakeMixPendingB() {
    ModelLock lock(ModelMutex());
    return Take(m_bMixPendingB);
}

bool CKTV_OutData::TakeLimitPending() {
    ModelLock lock(ModelMutex());
    return Take(m_bLimitPending);
}

// Asserts the index is an EQ band; the crossover filters have their own accessors. No lock is
// taken here.
CFilter& CKTV_OutData::GetBand(int i) {
    assert(i >= 0 && i < GetBandCount());
    return m_EQ.GetFilter(i);
}

// Fills on, phase, gain, delay, EQ mode and extra at their fixed offsets; the gain word is 0 while
// the gain is off.
BlockItem CKTV_OutData::WriteBasic(OutBlockSpan block) const {
    ModelLock lock(ModelMutex());
    block[OutBlock::kOn] = m_bOn;
    block[OutBlock::kPhase] = m_nPhase;
    PutWord(block, OutBlock::kGain, m_bGainOff ? 0 : m_nGain);
    PutWord(block, OutBlock::kDelay, m_nDelay);
    block[OutBlock::kEQMode] = m_nEQMode;
    block[OutBlock::kExtra] = m_nExtra;
    return ItemAt(block, OutBlock::kBasicItem);
}

// Encodes both crossover filters into the XoverLayout::kSize bytes at OutBlock::kCrossover.
BlockItem CKTV_OutData::WriteCrossover(OutBlockSpan block) const {
    ModelLock lock(ModelMutex());
    m_EQ.EncodeCrossovers(block.subspan<OutBlock::kCrossover, XoverLayout::kSize>());
    return ItemAt(block, OutBlock::kCrossoverItem);
}

// Every level is copied whatever the item; the item only picks which item is returned, and any
// number other than kMixItemB counts as item A.
BlockItem CKTV_OutData::WriteMix(OutBlockSpan block, int item) const {
    ModelLock lock(ModelMutex());
    std::copy(m_nMix.begin(), m_nMix.end(), block.begin() + OutBlock::kMix);
    return ItemAt(block, item == OutBlock::kMixItemB ? OutBlock::kMixItemB : OutBlock::kMixItemA);
}

BlockItem CKTV_OutData::WriteLimiter(OutBlockSpan block) const {
    ModelLock lock(ModelMutex());
    PutWord(block, OutBlock::kLimitThreshold, m_nLimitThreshold);
    block[OutBlock::kLimitAttack] = m_nLimitAttack;
    block[OutBlock::kLimitRelease] = m_nLimitRelease;
    return ItemAt(block, OutBlock::kLimiterItem);
}

// Returns the caller's item number with the band's own field, so the number need not equal the
// band index.
BlockItem CKTV_OutData::WriteBand(OutBlockSpan block, int band, int item) {
    ModelLock lock(ModelMutex());
    const BandBytes bytes = m_EQ.EncodeBand(band);
    const auto field = BandField(block, band);
    std::copy(bytes.begin(), bytes.end(), field.begin());
    return {item, field};
}

// Copies the stored unit bytes with no conversion.
BlockItem CKTV_OutData::WriteName(OutBlockSpan block) const {
    ModelLock lock(ModelMutex());
    StrictTextCopy(block.subspan<OutBlock::kName, OutBlock::kNameSize>(), m_strName);
    return ItemAt(block, OutBlock::kNameItem);
}

// Bands go first, each with its index as item number. WriteMix copies every level, so passing item
// A still puts the whole mix into the block.
void CKTV_OutData::WriteAll(OutBlockSpan block) {
    ModelLock lock(ModelMutex());
    for (int i = 0; i < GetBandCount(); ++i) {
        WriteBand(block, i, i);
    }
    WriteName(block);
    WriteBasic(block);
    WriteCrossover(block);
    WriteLimiter(block);
    WriteMix(block, OutBlock::kMixItemA);
}

// The name is read trimmed, gain off is derived from a gain word of 0, and ApplyEQMode hands the
// read mode to the graphic bands.
void CKTV_OutData::ApplyImage(ConstOutBlockSpan block) {
    ModelLock lock(ModelMutex());
    for (int i = 0; i < GetBandCount(); ++i) {
        m_EQ.DecodeBand(
            block.subspan(static_cast<std::size_t>(i) * OutBlock::kItemSize).first<BandLayout::kSize>(), i);
    }
    m_strName = TrimmedTextRead(block.subspan<OutBlock::kName, OutBlock::kNameSize>());
    m_EQ.DecodeCrossovers(block.subspan<OutBlock::kCrossover, XoverLayout::kSize>());
    m_bOn = block[OutBlock::kOn];
    m_nPhase = block[OutBlock::kPhase];
    m_nDelay = GetWord(block, OutBlock::kDelay);
    m_nGain = GetWord(block, OutBlock::kGain);
    m_bGainOff = m_nGain == 0;
    ApplyEQMode(block[OutBlock::kEQMode]);
    m_nExtra = block[OutBlock::kExtra];
    m_nLimitThreshold = GetWord(block, OutBlock::kLimitThreshold);
    m_nLimitAttack = block[OutBlock::kLimitAttack];
    m_nLimitRelease = block[OutBlock::kLimitRelease];
    std::copy_n(block.begin() + OutBlock::kMix, m_nMix.size(), m_nMix.begin());
}

// Copying a record onto itself does nothing. Name, delay, limiter, mix and pending flags stay this
// record's own; the mode is applied after the filter values are copied, then the curve is rebuilt.
void CKTV_OutData::CopyFrom(const CKTV_OutData& other) {
    ModelLock lock(ModelMutex());
    if (&other == this) {
        return;
    }
    m_EQ.CopyValues(other.m_EQ);
    m_nGain = other.m_nGain;
    m_bGainOff = other.m_bGainOff;
    ApplyEQMode(other.m_nEQMode);
    Recompute();
}

void CKTV_OutData::RestoreItem(ConstOutBlockSpan block, int item, bool raise) {
    ModelLock lock(ModelMutex());
    // True only with raise while online; non-band items store it in their own flag, while bands
    // and crossovers keep their change state in the filters.
    const bool flag = raise && g_nOnline.load() != 0;
    const auto restoreFilter = [raise](CFilter& filter, int hz) {
        filter.SetFrequency(hz, raise);
        if (!raise) {
            filter.StepFrequency(0);  // sent = target already: this clears the changed flag
        }
    };
    // Item numbers below GetBandCount are bands at their own slot; for example, item 4 reads the
    // bytes at 4 * kItemSize.
    if (item >= 0 && item < GetBandCount()) {
        const auto bytes =
            block.subspan(static_cast<std::size_t>(item) * OutBlock::kItemSize).first<BandLayout::kSize>();
        CFilter& band = m_EQ.GetFilter(item);
        // The block holds the gain code plus kGainWordOffset; subtracting it gives the code
        // SetGainCode takes.
        band.SetGainCode(GetWord(bytes, BandLayout::kGainWord) - kGainWordOffset);
        band.SetBandwidthCode(GetWord(bytes, BandLayout::kBandwidth));
        band.SetSlope(bytes[BandLayout::kSlope], raise);
        band.SetKind(bytes[BandLayout::kKind]);
        restoreFilter(band, GetWord(bytes, BandLayout::kFreq));
    } else {
        switch (item) {
            case OutBlock::kBasicItem:
                m_bOn = block[OutBlock::kOn];
                m_nPhase = block[OutBlock::kPhase];
                m_nGain = GetWord(block, OutBlock::kGain);
                m_bGainOff = m_nGain == 0;
                m_nDelay = GetWord(block, OutBlock::kDelay);
                ApplyEQMode(block[OutBlock::kEQMode]);
                m_nExtra = block[OutBlock::kExtra];
                m_bBasicPending = flag;
                break;
            case OutBlock::kCrossoverItem: {
                const auto bytes = block.subspan<OutBlock::kCrossover, XoverLayout::kSize>();
                CFilter& highPass = m_EQ.GetHighPass();
                CFilter& lowPass = m_EQ.GetLowPass();
                highPass.SetFamily(bytes[XoverLayout::kHighPassFamily], raise);
                highPass.SetSlope(bytes[XoverLayout::kHighPassSlope], raise);
                restoreFilter(highPass, GetWord(bytes, XoverLayout::kHighPassFreq));
                lowPass.SetFamily(bytes[XoverLayout::kLowPassFamily], raise);
                lowPass.SetSlope(bytes[XoverLayout::kLowPassSlope], raise);
                restoreFilter(lowPass, GetWord(bytes, XoverLayout::kLowPassFreq));
                break;
            }
            // Each mix item restores only its slice: item A levels [0, kMixLevelsA), item B
            // [kMixLevelsA, kMixLevels); the other slice keeps its values.
            case OutBlock::kMixItemA:
            case OutBlock::kMixItemB: {
                const bool first = item == OutBlock::kMixItemA;
                const std::size_t from = first ? 0 : OutBlock::kMixLevelsA;
                const std::size_t to = first ? OutBlock::kMixLevelsA : OutBlock::kMixLevels;
                std::copy(block.begin() + static_cast<std::ptrdiff_t>(OutBlock::kMix + from),
                          block.begin() + static_cast<std::ptrdiff_t>(OutBlock::kMix + to),
                          m_nMix.begin() + static_cast<std::ptrdiff_t>(from));
                (first ? m_bMixPendingA : m_bMixPendingB) = flag;
                break;
            }
            case OutBlock::kLimiterItem:
                m_nLimitThreshold = GetWord(block, OutBlock::kLimitThreshold);
                m_nLimitAttack = block[OutBlock::kLimitAttack];
                m_nLimitRelease = block[OutBlock::kLimitRelease];
                m_bLimitPending = flag;
                break;
            case OutBlock::kNameItem: {
                // The bytes as they stand up to the first 0: a restored name is the captured one.
                const auto field = block.subspan<OutBlock::kName, OutBlock::kNameSize>();
                const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
                m_strName.assign(field.begin(), end);
                m_bNamePending = flag;
                break;
            }
            // An unknown item returns before Recompute and leaves the record as it was.
            default:
                return;
        }
    }
    // Each restored item ends here, so the curve follows the new values.
    Recompute();
}

// The name flag and mix B's flag keep their values; each filter's frequency steps with value.
void CKTV_OutData::ClearPending(bool value) {
    ModelLock lock(ModelMutex());
    m_bBasicPending = value;
    m_bMixPendingA = value;
    m_bLimitPending = value;
    m_EQ.StepAll(value);
}

// Hands the bypass state to the EQ set; no flag of this record is raised.
void CKTV_OutData::SetBypassAll(bool flag) {
    ModelLock lock(ModelMutex());
    m_EQ.SetBypassAll(flag);
}

// Stores the EQ set's all-flat state for GetAllFlat, which only reads the stored value.
bool CKTV_OutData::UpdateAllFlat() {
    ModelLock lock(ModelMutex());
    m_bAllFlat = m_EQ.AllFlat();
    return m_bAllFlat;
}
