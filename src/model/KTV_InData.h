#pragma once

#include <cstdint>
#include <string>

#include "model/BlockLayout.h"
#include "model/DataDefine.h"
#include "model/KTVEQ.h"

// What the microphone and the music input records share: an input block of 112 bytes with 9 bands,
// two crossovers, the basic item, a gate, a limiter and an 8-byte name. Inputs are never linked.
class CKTV_InData {
public:
    struct Defaults {
        std::string_view name;
        std::uint8_t channel;
        std::uint8_t on;
        std::int16_t gain;
        ColorRef color;
        Argb argb;
    };

    explicit CKTV_InData(const Defaults& defaults);
    virtual ~CKTV_InData() = default;
    CKTV_InData(const CKTV_InData&) = delete;
    CKTV_InData& operator=(const CKTV_InData&) = delete;

    // Block type of this input's commands (1 microphone, 2 music).
    virtual int GetBlockType() const = 0;

    // Setters: each raises its item's pending flag to the online flag.
    void SetName(const std::string& name);  // UTF-8; what the unit cannot show becomes '?'
    void SetOn(std::uint8_t on);
    void SetPhase(std::uint8_t phase);
    void SetGain(std::int16_t step);
    void SetDelay(std::int16_t delay);
    void SetGate(std::uint8_t step);
    void SetLimitThreshold(std::int16_t step);
    void SetLimitA(std::uint8_t value);
    void SetLimitB(std::uint8_t value);
    void SetChannel(std::uint8_t channel);
    void SetColors(ColorRef color, Argb argb);

    std::string GetName() const;  // UTF-8
    std::uint8_t GetOn() const;
    std::uint8_t GetPhase() const;
    std::int16_t GetGain() const;  // 0 while the gain is off
    std::int16_t GetGainStep() const;
    bool GetGainOff() const;
    std::int16_t GetDelay() const;
    std::uint8_t GetGate() const;
    std::int16_t GetLimitThreshold() const;
    std::uint8_t GetLimitA() const;
    std::uint8_t GetLimitB() const;
    std::uint8_t GetChannel() const;
    ColorRef GetColor() const;
    Argb GetArgb() const;
    bool GetAllFlat() const;

    bool GetBasicPending() const;
    bool GetNamePending() const;
    bool GetGatePending() const;
    bool GetLimitPending() const;
    bool TakeBasicPending();
    bool TakeGatePending();

    CKTVEQ& GetEQ() { return m_EQ; }
    const CKTVEQ& GetEQ() const { return m_EQ; }
    int GetBandCount() const { return m_EQ.GetBandCount(); }
    CFilter& GetBand(int i);
    CFilter& GetHighPass() { return m_EQ.GetHighPass(); }
    CFilter& GetLowPass() { return m_EQ.GetLowPass(); }

    // Writes into the input's block; each returns the item it wrote.
    BlockItem WriteBasic(InBlockSpan block) const;
    BlockItem WriteCrossover(InBlockSpan block) const;
    BlockItem WriteGate(InBlockSpan block) const;
    BlockItem WriteLimiter(InBlockSpan block) const;
    BlockItem WriteBand(InBlockSpan block, int band, int item);
    BlockItem WriteName(InBlockSpan block) const;  // padded copy, never refused
    void WriteAll(InBlockSpan block);

    // Loads the record from its block; raises none of its own pending flags.
    void ApplyImage(ConstInBlockSpan block);
    // All four pending flags := value, StepFrequency(value) on every filter.
    void ClearPending(bool value);
    void SetBypassAll(bool flag);
    bool UpdateAllFlat();

protected:
    void RaiseBasic() { m_bBasicPending = g_nOnline.load(); }
    // The basic-item bytes only one kind of input has.
    virtual void WriteOwnBasic(InBlockSpan block) const = 0;
    virtual void LoadOwnBasic(ConstInBlockSpan block) = 0;

private:
    // In the unit's character set, as the image holds it, so a name the program never
    // touched goes back byte for byte.
    std::string m_strName;
    CKTVEQ m_EQ;
    std::uint8_t m_bOn;
    std::uint8_t m_nPhase = 0;
    std::int16_t m_nGain;
    bool m_bGainOff = false;
    std::int16_t m_nDelay = 0;
    std::uint8_t m_nGate = kGateDefault;
    std::int16_t m_nLimitThreshold = kInputLimitThresholdDefault;
    std::uint8_t m_nLimitA = 0;
    std::uint8_t m_nLimitB = 0;
    bool m_bBasicPending = false;
    bool m_bNamePending = false;
    bool m_bGatePending = false;
    bool m_bLimitPending = false;
    std::uint8_t m_nChannel;
    ColorRef m_crColor;
    Argb m_argbColor;
    bool m_bAllFlat = false;
};
