#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "model/BlockLayout.h"
#include "model/DataDefine.h"
#include "model/KTVEQ.h"

// One output channel of the unit: name, gain, mute, polarity, delay, limiter, input mix and EQ set,
// in the unit's codes. Setters raise pending flags to the online flag; linked outputs (equal group
// numbers in the link group table) follow gain, EQ mode and limiter edits.
class CKTV_OutData {
public:
    static constexpr int kMixLevels = static_cast<int>(OutBlock::kMixLevels);
    using MixLevels = std::array<std::uint8_t, OutBlock::kMixLevels>;

    CKTV_OutData() = default;
    CKTV_OutData(const CKTV_OutData&) = delete;
    CKTV_OutData& operator=(const CKTV_OutData&) = delete;

    // Setters.
    void SetName(const std::string& name);  // UTF-8; what the unit cannot show becomes '?'
    void SetOn(std::uint8_t on);
    void SetPhase(std::uint8_t phase);
    void SetGain(std::int16_t step);
    void SetDelay(std::int16_t delay);
    void SetEQMode(std::uint8_t mode);
    void SetLimitThreshold(std::int16_t step);
    void SetLimitAttack(std::uint8_t step);
    void SetLimitRelease(std::uint8_t index);
    // Both store all twelve levels; each raises its own item, and the other item too when levels it
    // carries changed, so every edited level reaches the unit.
    void SetMixA(const MixLevels& levels);
    void SetMixB(const MixLevels& levels);
    void SetChannel(std::uint8_t channel);
    void SetColors(ColorRef color, Argb argb);

    // Getters.
    std::string GetName() const;       // UTF-8
    std::string GetNameBytes() const;  // the unit's bytes, as they travel
    std::uint8_t GetOn() const;
    std::uint8_t GetPhase() const;
    std::int16_t GetGain() const;  // 0 while the gain is off
    std::int16_t GetGainStep() const;
    bool GetGainOff() const;
    std::int16_t GetDelay() const;
    std::uint8_t GetEQMode() const;
    std::uint8_t GetExtra() const;
    std::int16_t GetLimitThreshold() const;
    std::uint8_t GetLimitAttack() const;
    std::uint8_t GetLimitRelease() const;
    MixLevels GetMix() const;
    std::uint8_t GetChannel() const;
    ColorRef GetColor() const;
    Argb GetArgb() const;
    bool GetAllFlat() const;

    bool GetNamePending() const;
    bool GetBasicPending() const;
    bool GetMixPendingA() const;
    bool GetMixPendingB() const;
    bool GetLimitPending() const;
    // Clear-and-report for the change tracker: returns the flag and clears it.
    bool TakeNamePending();
    bool TakeBasicPending();
    bool TakeMixPendingA();
    bool TakeMixPendingB();
    bool TakeLimitPending();

    // EQ set and band access (bands 0..30, then the high-pass and the low-pass).
    CKTVEQ& GetEQ() { return m_EQ; }
    const CKTVEQ& GetEQ() const { return m_EQ; }
    int GetBandCount() const { return m_EQ.GetBandCount(); }
    CFilter& GetBand(int i);
    CFilter& GetHighPass() { return m_EQ.GetHighPass(); }
    CFilter& GetLowPass() { return m_EQ.GetLowPass(); }

    // Writes into the channel's block of the device image. Each returns the item it wrote (item
    // number and bytes) so a command can be built from it.
    BlockItem WriteBasic(OutBlockSpan block) const;
    BlockItem WriteCrossover(OutBlockSpan block) const;
    BlockItem WriteMix(OutBlockSpan block, int item) const;  // item 33 or 34
    BlockItem WriteLimiter(OutBlockSpan block) const;
    BlockItem WriteBand(OutBlockSpan block, int band, int item);
    // Strict copy: a name of 8 or more characters is refused with a notice and the bytes keep their
    // previous content; the item is returned as the bytes then stand.
    BlockItem WriteName(OutBlockSpan block) const;
    // Every band, the name, basic, crossover, limiter and mix bytes; the block is then sent whole.
    void WriteAll(OutBlockSpan block);

    // Loads the record from its block; raises none of its own pending flags.
    void ApplyImage(ConstOutBlockSpan block);
    // Channel copy: every filter, the gain and the EQ mode; raises nothing.
    void CopyFrom(const CKTV_OutData& other);
    // Undo, redo and A/B: loads one item (0..30 a band, 31..36 as the change tracker numbers them)
    // from a block that holds target frequencies, without following links. With raise the item is
    // marked for the change tracker as an edit would mark it (a large frequency rise still walks up
    // an octave at a time); without, the values count as sent and the item's flags are cleared,
    // for a caller that sends the whole block.
    void RestoreItem(ConstOutBlockSpan block, int item, bool raise);
    // Basic, mix A and limiter flags := value, StepFrequency(value) on every filter.
    void ClearPending(bool value);
    void SetBypassAll(bool flag);
    bool UpdateAllFlat();
    // Gives every linked output the bands of this one (kind, slope, frequency, bandwidth and gain),
    // through the band setters, so their changes are sent as any band edit's are.
    void ShareBandsWithLinked();

    // The channel's response in dB at the 241 grid frequencies (what `dsptool response` prints).
    dsp::Response GetResponseDb() const;

private:
    void RaiseBasic() { m_bBasicPending = g_nOnline.load(); }
    void RaiseLimit() { m_bLimitPending = g_nOnline.load(); }
    void ApplyEQMode(std::uint8_t mode);
    void SetMix(const MixLevels& levels, int item);
    // Calls f on every other output of this output's link group.
    template <typename F>
    void ForEachLinked(F&& f);
    void PropagateBasic();
    void PropagateLimiter();
    void Recompute();

    // In the unit's character set, as the image holds it, so a name the program never
    // touched goes back byte for byte.
    std::string m_strName;
    CKTVEQ m_EQ;
    std::uint8_t m_nPhase = 0;
    std::uint8_t m_bOn = 0;
    std::int16_t m_nGain = 60;
    bool m_bGainOff = false;
    std::int16_t m_nDelay = 0;
    std::uint8_t m_nEQMode = 0;
    std::uint8_t m_nExtra = 0;
    std::int16_t m_nLimitThreshold = kOutputLimitThresholdDefault;
    std::uint8_t m_nLimitAttack = kLimitAttackDefault;
    std::uint8_t m_nLimitRelease = kLimitReleaseDefault;
    MixLevels m_nMix{};
    bool m_bNamePending = false;
    bool m_bMixPendingA = false;
    bool m_bBasicPending = false;
    bool m_bLimitPending = false;
    bool m_bMixPendingB = false;
    std::uint8_t m_nChannel = 0;
    ColorRef m_crColor = 0;
    Argb m_argbColor = kOpaqueBlack;
    bool m_bAllFlat = false;
};
