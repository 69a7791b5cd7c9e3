#pragma once

#include <functional>
#include <string>

#include "dsp/FilterDisplay.h"

// One EQ band or crossover of a channel, in the unit's own codes. Setters that change what the unit
// must hear raise the changed flag to the online flag; the change tracker sends the band and clears
// the flag once the sent frequency has caught up with the target.
class CFilter {
public:
    // A control that follows the filter: told a crossover's new target frequency when the user sets
    // it, and a band's gain code while the band's handle is dragged on the response graph.
    using LinkedControl = std::function<void(int value)>;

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
    void SetFlat(int flag);

    // Non-marking operations.
    void SetBypass(int flag);
    void ResetBand(int hz);
    void SetGraphic(int flag);
    void SetLayoutMode(int mode);
    void SetBandIndex(int index);
    void SetRangeClass(int rangeClass);
    void SetAltSlopeList(int flag);
    void SetLinkedControl(LinkedControl control);
    // Hands the linked control a value, when there is one.
    void TellLinkedControl(int value) const;

    // Moves the sent frequency one octave step toward the target; see the change tracker.
    void StepFrequency(int value);
    // Takes the other filter's values (not its flags of place: changed flag, index, layout, graphic).
    void CopyValues(const CFilter& other);

    int GetKind() const;
    int GetFrequency() const;      // target
    int GetSentFrequency() const;  // what the unit has or is about to get
    int GetRangeClass() const;
    double GetGain() const;
    int GetGainCode() const;  // 200 while bypassed or flat
    int GetFlat() const;
    int GetBypass() const;
    int GetSavedBypass() const;
    int IsFlatOrBypassed() const;
    double GetBandwidth() const;
    int GetBandwidthCode() const;
    int GetFamily() const;
    int GetSlope() const;
    int GetBandIndex() const;
    int GetLayoutMode() const;
    int GetChanged() const;
    int GetAltSlopeList() const;
    int GetGraphic() const;

    // What the response graph draws for this filter (sizes in pixels of the plot rectangle).
    // The parameters as the response designs read them.
    dsp::FilterParams GetParams() const;
    // Stores the plot size, lays out the handles and the outline's x, and brings the response up to
    // date with the parameters.
    void SetGraphRect(const dsp::Rect& plot);
    int GetGraphWidth() const;
    int GetGraphHeight() const;
    // Takes every parameter again (also those the plain stores set) and evaluates the response.
    void UpdateResponse();
    // Magnitude in dB at the 241 grid frequencies.
    dsp::Response GetResponse() const;
    // Point 0 and 242 on the 0 dB line at the plot edges, points 1..241 the response.
    dsp::FilterOutline GetOutline() const;
    // Band or crossover handle, caption box and the two bandwidth handles, in control coordinates.
    dsp::FilterBoxes GetBoxes() const;
    std::string GetCaption() const;
    // The response cache the EQ set sums; only the EQ set holds on to it.
    dsp::FilterResponse& ResponseCurve() { return m_Display.Curve(); }

private:
    void MarkChanged();
    void Recompute();

    LinkedControl m_LinkedControl;
    int m_nKind = 0;
    int m_nFrequency = 1000;
    int m_nSentFrequency = 20;
    int m_nRangeClass = 0;
    double m_dGain = 0.0;
    int m_bFlat = 1;
    int m_bBypass = 0;
    int m_bSavedBypass = 0;
    double m_dBandwidth = 0.2;
    int m_nFamily = 2;
    int m_nSlope = 2;
    int m_nBandIndex = 0;
    int m_nLayoutMode = 1;
    int m_bChanged = 0;
    int m_bAltSlopeList = 0;
    int m_bGraphic = 0;
    // Display material: a cache of what the parameters draw, refreshed by every recomputation and
    // evaluated when read, hence mutable.
    mutable dsp::FilterDisplay m_Display;
};
