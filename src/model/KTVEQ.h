#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "dsp/ChannelCurve.h"
#include "model/BlockLayout.h"
#include "model/Filter.h"

// The EQ set of one channel: its bands in band order, then the high-pass, then the low-pass. Built
// once by one of the builders; the number and order of the filters never change afterwards.
class CKTVEQ {
public:
    CKTVEQ() = default;
    CKTVEQ(const CKTVEQ&) = delete;
    CKTVEQ& operator=(const CKTVEQ&) = delete;

    // 31 bands on the third-octave centres and two crossovers with the given range class.
    void BuildOutputBands(int rangeClass, int lastBand = 30, int crossoverItem = 32, int highPassHz = 20,
                          int lowPassHz = 20000);
    // 9 bands (low shelf, 7 peaking, high shelf) and two crossovers on the short slope list.
    void BuildInputBands(int lastBand = 8, int crossoverItem = 10, int lowPassHz = 20000);
    // 3 peaking bands and two crossovers of range class 6.
    void BuildEffectBands(int lastBand = 2, int crossoverItem = 8, int lowPassHz = 20000);

    int GetCount() const;
    int GetBandCount() const;  // filters before the two crossovers
    CFilter& GetFilter(int i);
    const CFilter& GetFilter(int i) const;
    CFilter& GetHighPass();
    const CFilter& GetHighPass() const;
    CFilter& GetLowPass();
    const CFilter& GetLowPass() const;
    int GetBandIndex(int i) const;

    // The 8 wire bytes of filter i, also kept as the last encoded band.
    BandBytes EncodeBand(int i);
    // Applies 8 wire bytes to filter i as a read-back does (see CFilter for the stepping rule).
    void DecodeBand(std::span<const std::uint8_t, BandLayout::kSize> bytes, int i);
    const BandBytes& GetLastEncoded() const { return m_Scratch; }

    // Both crossovers into / from their 8 bytes (high-pass, then low-pass: sent frequency, family,
    // slope). Loading sets target and sent frequency without marking, then steps once.
    void EncodeCrossovers(std::span<std::uint8_t, XoverLayout::kSize> bytes) const;
    void DecodeCrossovers(std::span<const std::uint8_t, XoverLayout::kSize> bytes);

    void CopyValues(const CKTVEQ& other);

    // Runs the bypass operation, or StepFrequency, on every filter.
    void SetBypassAll(bool bypass);
    void StepAll(bool changed);
    // True when every filter, crossovers included, is flat or bypassed.
    bool AllFlat() const;
    // The graphic flag of every band (not the crossovers).
    void SetGraphicAll(bool graphic);

    // The channel curve: the sum in dB of every filter's response, in filter order. Bringing it up
    // to date costs nothing while no filter changed and one filter's difference after a drag step;
    // returns true when the sum changed.
    bool UpdateCurve() const;
    // The summed response in dB at the 241 grid frequencies.
    dsp::Response GetCurveDb() const;
    // Changes whenever the summed response changes (brought up to date first), so whoever draws
    // the curve maps it only then.
    std::uint64_t GetCurveVersion() const;

private:
    struct CrossoverSetup {
        bool fromUser;
        int item;
        int rangeClass;
        bool shortSlopeList;
        bool slopeZero;
    };
    CFilter& Append();
    void AttachCurve();
    void AppendCrossover(int kind, int hz, const CrossoverSetup& setup);

    std::vector<std::unique_ptr<CFilter>> m_Filters;
    BandBytes m_Scratch{};
    // The sum of the filters' responses, brought up to date when read.
    mutable dsp::ChannelCurve m_Curve;
};
