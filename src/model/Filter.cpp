#include "model/Filter.h"

#include <algorithm>

#include "dsp/DspDefine.h"
#include "model/DataDefine.h"
#include "model/ModelMutex.h"

namespace {
// Range class of a crossover that keeps its frequency when values are copied into it.
constexpr int kFixedRangeClass = 5;
}  // namespace

void CFilter::MarkChanged() {
    m_bChanged = g_nOnline.load() != 0;
}

void CFilter::Recompute() {
    // Cheap: the response is redesigned only when a parameter it depends on changed, and evaluated
    // only when next read, so a drag step's several setters cost one evaluation.
    m_Response.SetParams(GetParams());
}

void CFilter::SetFrequency(int hz, bool fromUser) {
    ModelLock lock(ModelMutex());
    m_nFrequency = hz;
    if (!fromUser || !g_nOnline.load()) {
        m_nSentFrequency = hz;
    }
    if (m_nSentFrequency == 0) {
        m_nSentFrequency = kMinFrequency;
    }
    // Downward moves and moves of less than an octave are taken at once; larger upward moves are
    // stepped an octave at a time by StepFrequency so the unit never jumps far.
    if (m_nFrequency / m_nSentFrequency < 2) {
        m_nSentFrequency = m_nFrequency;
    }
    Recompute();
    if (fromUser) {
        MarkChanged();
    }
}

void CFilter::SetGainCode(int code) {
    ModelLock lock(ModelMutex());
    // A damaged file or reply may hold any word; outside the range the gain would also drift by a
    // step on every save and load, as the code is rounded back towards zero.
    m_dGain = GainDbFromCode(std::clamp(code, 0, kGainCodeMax));
    if (m_dGain != 0.0) {
        m_bFlat = false;
        m_bBypass = false;
    } else {
        m_bFlat = true;
    }
    Recompute();
    MarkChanged();
}

void CFilter::SetBandwidthCode(int code) {
    ModelLock lock(ModelMutex());
    m_dBandwidth = BandwidthFromCode(code);
    Recompute();
    MarkChanged();
}

void CFilter::SetSlope(int slope, bool fromUser) {
    ModelLock lock(ModelMutex());
    m_nSlope = slope;
    Recompute();
    if (fromUser) {
        MarkChanged();
    }
}

void CFilter::SetFamily(int family, bool fromUser) {
    ModelLock lock(ModelMutex());
    m_nFamily = family;
    Recompute();
    if (fromUser) {
        MarkChanged();
    }
}

void CFilter::SetKind(int kind) {
    ModelLock lock(ModelMutex());
    m_nKind = kind;
    // A new low-pass starts open and is walked down to its target.
    if (kind == kKindLowPass) {
        m_nSentFrequency = kMaxFrequency;
    }
    Recompute();
    MarkChanged();
}

void CFilter::SetFlat(bool flat) {
    ModelLock lock(ModelMutex());
    // A band at 0 dB is flat whatever the switch says, so it cannot be switched.
    bool act = false;
    if (m_bBypass) {
        m_bBypass = false;
        act = m_dGain != 0.0;
    } else {
        act = flat != m_bFlat && m_dGain != 0.0;
    }
    if (!act) {
        return;
    }
    m_bFlat = flat;
    if (!flat) {
        m_bBypass = false;
    }
    Recompute();
    MarkChanged();
}

void CFilter::SetBypass(bool bypass) {
    ModelLock lock(ModelMutex());
    if (bypass) {
        m_bSavedBypass = m_bBypass;
        m_bBypass = true;
    } else {
        m_bBypass = m_bSavedBypass;
    }
    if (!m_bFlat) {
        Recompute();
    }
}

void CFilter::ResetBand(int hz) {
    ModelLock lock(ModelMutex());
    m_nFrequency = hz;
    m_nSentFrequency = hz;
    m_dBandwidth = 0.2;
    m_dGain = 0.0;
    m_bFlat = true;
    Recompute();
}

void CFilter::SetGraphic(bool graphic) {
    ModelLock lock(ModelMutex());
    m_bGraphic = graphic;
}

void CFilter::SetLayoutMode(FilterLayout layout) {
    ModelLock lock(ModelMutex());
    m_nLayoutMode = layout;
}

void CFilter::SetBandIndex(int index) {
    ModelLock lock(ModelMutex());
    m_nBandIndex = index;
}

void CFilter::SetRangeClass(int rangeClass) {
    ModelLock lock(ModelMutex());
    m_nRangeClass = rangeClass;
}

void CFilter::SetAltSlopeList(bool alt) {
    ModelLock lock(ModelMutex());
    m_bAltSlopeList = alt;
}

void CFilter::StepFrequency(bool changed) {
    ModelLock lock(ModelMutex());
    if (m_nFrequency == m_nSentFrequency) {
        m_bChanged = changed;
        return;
    }
    if (m_nSentFrequency != 0 && m_nFrequency / m_nSentFrequency >= 2) {
        m_nSentFrequency *= 2;
    } else if (m_nSentFrequency != 0 &&
               static_cast<double>(m_nFrequency) / static_cast<double>(m_nSentFrequency) <= 0.5) {
        m_nSentFrequency /= 2;
    } else {
        m_nSentFrequency = m_nFrequency;
    }
    m_bChanged = true;
}

void CFilter::CopyValues(const CFilter& other) {
    ModelLock lock(ModelMutex());
    if (&other == this) {
        return;
    }
    m_nKind = other.m_nKind;
    if (m_nRangeClass != kFixedRangeClass) {
        m_nFrequency = other.m_nFrequency;
        m_nSentFrequency = other.m_nFrequency;
    }
    m_dGain = other.m_dGain;
    m_bFlat = other.m_bFlat;
    m_bBypass = other.m_bBypass;
    m_dBandwidth = other.m_dBandwidth;
    m_nFamily = other.m_nFamily;
    m_nSlope = other.m_nSlope;
    Recompute();
}

int CFilter::GetKind() const {
    ModelLock lock(ModelMutex());
    return m_nKind;
}

int CFilter::GetFrequency() const {
    ModelLock lock(ModelMutex());
    return m_nFrequency;
}

int CFilter::GetSentFrequency() const {
    ModelLock lock(ModelMutex());
    return m_nSentFrequency;
}

int CFilter::GetRangeClass() const {
    ModelLock lock(ModelMutex());
    return m_nRangeClass;
}

double CFilter::GetGain() const {
    ModelLock lock(ModelMutex());
    return m_dGain;
}

int CFilter::GetGainCode() const {
    ModelLock lock(ModelMutex());
    if (IsFlatOrBypassed()) {
        return kGainCodeZero;
    }
    return GainCodeFromDb(m_dGain);
}

bool CFilter::GetFlat() const {
    ModelLock lock(ModelMutex());
    return m_bFlat;
}

bool CFilter::GetBypass() const {
    ModelLock lock(ModelMutex());
    return m_bBypass;
}

bool CFilter::GetSavedBypass() const {
    ModelLock lock(ModelMutex());
    return m_bSavedBypass;
}

bool CFilter::IsFlatOrBypassed() const {
    ModelLock lock(ModelMutex());
    return m_bBypass || m_bFlat;
}

double CFilter::GetBandwidth() const {
    ModelLock lock(ModelMutex());
    return m_dBandwidth;
}

int CFilter::GetBandwidthCode() const {
    ModelLock lock(ModelMutex());
    return BandwidthCodeFromOctaves(m_dBandwidth);
}

int CFilter::GetFamily() const {
    ModelLock lock(ModelMutex());
    return m_nFamily;
}

int CFilter::GetSlope() const {
    ModelLock lock(ModelMutex());
    return m_nSlope;
}

int CFilter::GetBandIndex() const {
    ModelLock lock(ModelMutex());
    return m_nBandIndex;
}

FilterLayout CFilter::GetLayoutMode() const {
    ModelLock lock(ModelMutex());
    return m_nLayoutMode;
}

bool CFilter::GetChanged() const {
    ModelLock lock(ModelMutex());
    return m_bChanged;
}

bool CFilter::GetAltSlopeList() const {
    ModelLock lock(ModelMutex());
    return m_bAltSlopeList;
}

bool CFilter::GetGraphic() const {
    ModelLock lock(ModelMutex());
    return m_bGraphic;
}

dsp::FilterParams CFilter::GetParams() const {
    ModelLock lock(ModelMutex());
    dsp::FilterParams p;
    p.kind = m_nKind;
    p.frequency = m_nFrequency;
    p.gain = m_dGain;
    p.flat = m_bFlat;
    p.bypass = m_bBypass;
    p.bandwidth = m_dBandwidth;
    p.family = m_nFamily;
    p.slope = m_nSlope;
    p.altSlopeList = m_bAltSlopeList;
    p.graphic = m_bGraphic;
    p.bandIndex = m_nBandIndex;
    p.layoutMode = m_nLayoutMode;
    return p;
}

dsp::Response CFilter::GetResponse() const {
    ModelLock lock(ModelMutex());
    return m_Response.Values();
}
