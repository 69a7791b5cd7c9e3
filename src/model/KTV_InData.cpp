/*
 * Holds one input channel's settings and its EQ set, and moves them between setters, pending flags
 * and the channel's block of an image. Each setter stores its value under ModelMutex. The name,
 * gate and limiter setters set their own pending flag to the global online flag, and the basic
 * setters go through RaiseBasic. The link side clears the flags with the Take methods, and each
 * Write method writes its item and returns the item's bytes in the block. WriteAll and ApplyImage
 * move every item to or from a whole block without changing the four pending flags.
 */
#include "model/KTV_InData.h"

#include <algorithm>
#include <cassert>

#include "model/ModelMutex.h"
#include "model/UnitName.h"

namespace {

// Returns the flag and lowers it, so each raise is taken by one caller.
bool Take(bool& flag) {
    const bool was = flag;
    flag = false;
    return was;
}

}  // namespace

// The default input build gives nine bands and two crossovers.
CKTV_InData::CKTV_InData(const Defaults& defaults)
    : m_strName(defaults.name),
      m_bOn(defaults.on),
      m_nGain(defaults.gain),
      m_nChannel(defaults.channel),
      m_crColor(defaults.color),
      m_argbColor(defaults.argb) {
    m_EQ.BuildInputBands();
}

// The name is stored in the unit's form, which GetName converts back. While offline the name is
// kept but not queued.
void CKTV_InData::SetName(const std::string& name) {
    ModelLock lock(ModelMutex());
    m_strName = UnitName::ToUnit(name);
    m_bNamePending = g_nOnline.load();
}

void CKTV_InData::SetOn(std::uint8_t on) {
    ModelLock lock(ModelMutex());
    m_bOn = on;
    RaiseBasic();
}

void CKTV_InData::SetPhase(std::uint8_t phase) {
    ModelLock lock(ModelMutex());
    m_nPhase = phase;
    RaiseBasic();
}

// A step of 0 also sets the gain-off flag, which WriteBasic and GetGain read.
void CKTV_InData::SetGain(std::int16_t step) {
    ModelLock lock(ModelMutex());
    m_nGain = step;
    m_bGainOff = step == 0;
    RaiseBasic();
}

void CKTV_InData::SetDelay(std::int16_t delay) {
    ModelLock lock(ModelMutex());
    m_nDelay = delay;
    RaiseBasic();
}

void CKTV_InData::SetGate(std::uint8_t step) {
    ModelLock lock(ModelMutex());
    m_nGate = step;
    m_bGatePending = g_nOnline.load();
}

// The threshold and both limiter values share one pending flag, so a change to any of the three
// queues the whole limiter item.
void CKTV_InData::SetLimitThreshold(std::int16_t step) {
    ModelLock lock(ModelMutex());
    m_nLimitThreshold = step;
    m_bLimitPending = g_nOnline.load();
}

void CKTV_InData::SetLimitA(std::uint8_t value) {
    ModelLock lock(ModelMutex());
    m_nLimitA = value;
    m_bLimitPending = g_nOnline.load();
}

void CKTV_InData::SetLimitB(std::uint8_t value) {
    ModelLock lock(ModelMutex());
    m_nLimitB = value;
    m_bLimitPending = g_nOnline.load();
}

// Channel and colours raise no pending flag.
void CKTV_InData::SetChannel(std::uint8_t channel) {
    ModelLock lock(ModelMutex());
    m_nChannel = channel;
}

void CKTV_InData::SetColors(ColorRef color, Argb argb) {
    ModelLock lock(ModelMutex());
    m_crColor = color;
    m_argbColor = argb;
}

std::string CKTV_InData::GetName() const {
    ModelLock lock(ModelMutex());
    return UnitName::ToText(m_strName);
}

std::uint8_t CKTV_InData::GetOn() const {
    ModelLock lock(ModelMutex());
    return m_bOn;
}

std::uint8_t CKTV_InData::GetPhase() const {
    ModelLock lock(ModelMutex());
    return m_nPhase;
}

std::int16_t CKTV_InData::GetGain() const {
    ModelLock lock(ModelMutex());
    return m_bGainOff ? std::int16_t{0} : m_nGain;
}

std::int16_t CKTV_InData::GetGainStep() const {
    ModelLock lock(ModelMutex());
    return m_nGain;
}

bool CKTV_InData::GetGainOff() const {
    ModelLock lock(ModelMutex());
    return m_bGainOff;
}

std::int16_t CKTV_InData::GetDelay() const {
    ModelLock lock(ModelMutex());
    return m_nDelay;
}

std::uint8_t CKTV_InData::GetGate() const {
    ModelLock lock(ModelMutex());
    return m_nGate;
}

std::int16_t CKTV_InData::GetLimitThreshold() const {
    ModelLock lock(ModelMutex());
    return m_nLimitThreshold;
}

std::uint8_t CKTV_InData::GetLimitA() const {
    ModelLock lock(ModelMutex());
    return m_nLimitA;
}

std::uint8_t CKTV_InData::GetLimitB() const {
    ModelLock lock(ModelMutex());
    return m_nLimitB;
}

std::uint8_t CKTV_InData::GetChannel() const {
    ModelLock lock(ModelMutex());
    return m_nChannel;
}

ColorRef CKTV_InData::GetColor() const {
    ModelLock lock(ModelMutex());
    return m_crColor;
}

Argb CKTV_InData::GetArgb() const {
    ModelLock lock(ModelMutex());
    return m_argbColor;
}

bool CKTV_InData::GetAllFlat() const {
    ModelLock lock(ModelMutex());
    return m_bAllFlat;
}

bool CKTV_InData::GetBasicPending() const {
    ModelLock lock(ModelMutex());
    return m_bBasicPending;
}

bool CKTV_InData::GetNamePending() const {
    ModelLock lock(ModelMutex());
    return m_bNamePending;
}

bool CKTV_InData::GetGatePending() const {
    ModelLock lock(ModelMutex());
    return m_bGatePending;
}

bool CKTV_InData::GetLimitPending() const {
    ModelLock lock(ModelMutex());
    return m_bLimitPending;
}

// Reading and clearing happen in one locked step, so a raise cannot slip in between the check and
// the clear.
bool CKTV_InData::TakeBasicPending() {
    ModelLock lock(ModelMutex());
    return Take(m_bBasicPending);
}

bool CKTV_InData::TakeGatePending() {
    ModelLock lock(ModelMutex());
    return Take(m_bGatePending);
}

// Accepts only band positions; the crossovers lie beyond the band count.
CFilter& CKTV_InData::GetBand(int i) {
    assert(i >= 0 && i < GetBandCount());
    return m_EQ.GetFilter(i);
}

BlockItem CKTV_InData::WriteBasic(InBlockSpan block) const {
    ModelLock lock(ModelMutex());
    WriteOwnBasic(block);
    block[InBlock::kPhase] = m_nPhase;
    block[InBlock::kOn] = m_bOn;
    PutWord(block, InBlock::kDelay, m_nDelay);
    // The gain word goes out as 0 while the gain-off flag is set.
    PutWord(block, InBlock::kGain, m_bGainOff ? 0 : m_nGain);
    return ItemAt(block, InBlock::kBasicItem);
}

BlockItem CKTV_InData::WriteCrossover(InBlockSpan block) const {
    ModelLock lock(ModelMutex());
    m_EQ.EncodeCrossovers(block.subspan<InBlock::kCrossover, XoverLayout::kSize>());
    return ItemAt(block, InBlock::kCrossoverItem);
}

BlockItem CKTV_InData::WriteGate(InBlockSpan block) const {
    ModelLock lock(ModelMutex());
    block[InBlock::kGate] = m_nGate;
    return ItemAt(block, InBlock::kGateItem);
}

BlockItem CKTV_InData::WriteLimiter(InBlockSpan block) const {
    ModelLock lock(ModelMutex());
    PutWord(block, InBlock::kLimitThreshold, m_nLimitThreshold);
    block[InBlock::kLimitA] = m_nLimitA;
    block[InBlock::kLimitB] = m_nLimitB;
    return ItemAt(block, InBlock::kLimiterItem);
}

// Band b takes kSize bytes starting at b * kItemSize; for example, band 2 starts at 2 * kItemSize.
// The returned item is the caller's item number, not the band position.
BlockItem CKTV_InData::WriteBand(InBlockSpan block, int band, int item) {
    ModelLock lock(ModelMutex());
    const BandBytes bytes = m_EQ.EncodeBand(band);
    const auto field = block.subspan(static_cast<std::size_t>(band) * InBlock::kItemSize, BandLayout::kSize);
    std::copy(bytes.begin(), bytes.end(), field.begin());
    return {item, field};
}

BlockItem CKTV_InData::WriteName(InBlockSpan block) const {
    ModelLock lock(ModelMutex());
    PaddedTextCopy(block.subspan<InBlock::kName, InBlock::kNameSize>(), m_strName);
    return ItemAt(block, InBlock::kNameItem);
}

// Each band is written with its position as its item number, then the other items follow.
void CKTV_InData::WriteAll(InBlockSpan block) {
    ModelLock lock(ModelMutex());
    for (int i = 0; i < GetBandCount(); ++i) {
        WriteBand(block, i, i);
    }
    WriteName(block);
    WriteBasic(block);
    WriteCrossover(block);
    WriteLimiter(block);
    WriteGate(block);
}

// Reads the bands from the same offsets WriteBand uses, and each decode steps its filter once.
void CKTV_InData::ApplyImage(ConstInBlockSpan block) {
    ModelLock lock(ModelMutex());
    for (int i = 0; i < GetBandCount(); ++i) {
        m_EQ.DecodeBand(
            block.subspan(static_cast<std::size_t>(i) * InBlock::kItemSize).first<BandLayout::kSize>(), i);
    }
    // The name passes through as stored, up to its first 0 byte.
    const auto name = block.subspan<InBlock::kName, InBlock::kNameSize>();
    // A field with no 0 byte is taken whole.
    m_strName.assign(name.begin(), std::find(name.begin(), name.end(), std::uint8_t{0}));
    LoadOwnBasic(block);
    m_nPhase = block[InBlock::kPhase];
    m_bOn = block[InBlock::kOn];
    m_nDelay = GetWord(block, InBlock::kDelay);
    m_nGain = GetWord(block, InBlock::kGain);
    // Gain-off is derived as SetGain derives it, so a stored 0 reads back as off.
    m_bGainOff = m_nGain == 0;
    m_nGate = block[InBlock::kGate];
    m_nLimitThreshold = GetWord(block, InBlock::kLimitThreshold);
    m_nLimitA = block[InBlock::kLimitA];
    m_nLimitB = block[InBlock::kLimitB];
    m_EQ.DecodeCrossovers(block.subspan<InBlock::kCrossover, XoverLayout::kSize>());
}

// Sets all four flags to value and steps every filter once; each changed flag becomes value once
// its sent frequency has caught up.
void CKTV_InData::ClearPending(bool value) {
    ModelLock lock(ModelMutex());
    m_bBasicPending = value;
    m_bNamePending = value;
    m_bGatePending = value;
    m_bLimitPending = value;
    m_EQ.StepAll(value);
}

void CKTV_InData::SetBypassAll(bool flag) {
    ModelLock lock(ModelMutex());
    m_EQ.SetBypassAll(flag);
}

// Caches the all-flat test, so GetAllFlat returns the result of the last call here; an empty EQ
// set gives false.
bool CKTV_InData::UpdateAllFlat() {
    ModelLock lock(ModelMutex());
    m_bAllFlat = m_EQ.AllFlat();
    return m_bAllFlat;
}
