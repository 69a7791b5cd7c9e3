#pragma once

#include <functional>

// One EQ band or crossover of a channel, in the unit's own codes. Setters that change what the unit
// must hear raise the changed flag to the online flag; the change tracker sends the band and clears
// the flag once the sent frequency has caught up with the target.
class CFilter {
public:
    // Told the new target frequency when a crossover is set by the user (a slider that follows it).
    using LinkedControl = std::function<void(int hz)>;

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
};
