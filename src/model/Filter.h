#pragma once

#include "dsp/FilterResponse.h"

// One EQ band or crossover of a channel, in the unit's own codes. Setters that change what the unit
// must hear raise the changed flag to the online flag; the change tracker sends the band and clears
// the flag once the sent frequency has caught up with the target.
class CFilter {
public:
    CFilter() = default;
    CFilter(const CFilter&) = delete;
    CFilter& operator=(const CFilter&) = delete;

    // Marking setters.
    void SetFrequency(int hz, bool fromUser);
    void SetGainCode(int code);
    void SetBandwidthCode(int code);
    void SetSlope(int slope, bool fromUser);
    void SetFamily(int family, bool fromUser);
    void SetKind(int kind);
    void SetFlat(bool flat);

    // Non-marking operations.
    void SetBypass(bool bypass);
    void ResetBand(int hz);
    void SetGraphic(bool graphic);
    void SetLayoutMode(FilterLayout layout);
    void SetBandIndex(int index);
    void SetRangeClass(int rangeClass);
    void SetAltSlopeList(bool alt);

    // Moves the sent frequency one octave step toward the target; see the change tracker. Once
    // the sent frequency has caught up, the changed flag becomes the given one.
    void StepFrequency(bool changed);
    // Takes the other filter's values (not its flags of place: changed flag, index, layout, graphic).
    void CopyValues(const CFilter& other);

    int GetKind() const;
    int GetFrequency() const;      // target
    int GetSentFrequency() const;  // what the unit has or is about to get
    int GetRangeClass() const;
    double GetGain() const;
    int GetGainCode() const;  // 200 while bypassed or flat
    bool GetFlat() const;
    bool GetBypass() const;
    bool GetSavedBypass() const;
    bool IsFlatOrBypassed() const;
    double GetBandwidth() const;
    int GetBandwidthCode() const;
    int GetFamily() const;
    int GetSlope() const;
    int GetBandIndex() const;
    FilterLayout GetLayoutMode() const;
    bool GetChanged() const;
    bool GetAltSlopeList() const;
    bool GetGraphic() const;

    // The parameters as the response designs read them (and the graph lays out its handles from).
    dsp::FilterParams GetParams() const;
    // Magnitude in dB at the 241 grid frequencies.
    dsp::Response GetResponse() const;
    // The response cache the EQ set sums; only the EQ set holds on to it.
    dsp::FilterResponse& ResponseCurve() { return m_Response; }

private:
    void MarkChanged();
    void Recompute();

    int m_nKind = 0;
    int m_nFrequency = 1000;
    int m_nSentFrequency = 20;
    int m_nRangeClass = 0;
    double m_dGain = 0.0;
    bool m_bFlat = true;
    bool m_bBypass = false;
    bool m_bSavedBypass = false;
    double m_dBandwidth = 0.2;
    int m_nFamily = 2;
    int m_nSlope = 2;
    int m_nBandIndex = 0;
    FilterLayout m_nLayoutMode = FilterLayout::kBand;
    bool m_bChanged = false;
    bool m_bAltSlopeList = false;
    bool m_bGraphic = false;
    // The response of the parameters, refreshed by every recomputation and evaluated when read,
    // hence mutable.
    mutable dsp::FilterResponse m_Response;
};
