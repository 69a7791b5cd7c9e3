/*
 * Holds one channel's filters, bands first and then the high-pass and the low-pass, and links
 * their response caches to a channel curve that sums them. One of three builders fills the set
 * under ModelMutex, adding the crossovers through AppendCrossover and calling AttachCurve last.
 * The band codecs write a filter's sent frequency and codes as wire bytes, and read bytes back
 * with one frequency step per filter. The crossover accessors depend on the last two positions.
 * Builders, codecs, bulk setters and curve reads take ModelMutex; the plain accessors do not.
 */
#include "model/KTVEQ.h"

#include <cassert>

#include "model/DataDefine.h"
#include "model/ModelMutex.h"

// Each filter is its own heap object, so the response-cache addresses given to the curve stay
// valid when the vector grows.
CFilter& CKTVEQ::Append() {
    m_Filters.push_back(std::make_unique<CFilter>());
    return *m_Filters.back();
}

// Collects every filter's response cache in filter order and hands the whole list to the curve at
// once. The builders call it after both crossovers, so the sum covers every filter.
void CKTVEQ::AttachCurve() {
    std::vector<dsp::FilterResponse*> responses;
    responses.reserve(m_Filters.size());
    for (auto& f : m_Filters) {
        responses.push_back(&f->ResponseCurve());
    }
    m_Curve.Attach(responses);
}

// The kind is set first. On the short slope list the slope is set to 0 (only when slopeZero) and
// the family to Butterworth; output crossovers skip both and keep a new filter's defaults. The
// crossover's band index is the caller's crossover item, not a band position.
void CKTVEQ::AppendCrossover(int kind, int hz, const CrossoverSetup& setup) {
    CFilter& f = Append();
    f.SetKind(kind);
    if (setup.shortSlopeList) {
        // Input and effect crossovers are Butterworth on the short slope list.
        if (setup.slopeZero) {
            f.SetSlope(0, true);
        }
        f.SetFamily(kFamilyButterworth, true);
    }
    f.SetLayoutMode(FilterLayout::kCrossover);
    f.SetFrequency(hz, setup.fromUser);
    f.SetBandIndex(setup.item);
    f.SetRangeClass(setup.rangeClass);
    f.SetAltSlopeList(setup.shortSlopeList);
}

// The loop stops at lastBand or at the end of the centre table, whichever comes first. The default
// 30 gives bands 0..30, then the crossovers at positions 31 and 32, with fromUser false on their
// frequencies.
void CKTVEQ::BuildOutputBands(int rangeClass, int lastBand, int crossoverItem, int highPassHz,
                              int lowPassHz) {
    ModelLock lock(ModelMutex());
    for (int i = 0; i <= lastBand && i < static_cast<int>(kOutputBandCentres.size()); ++i) {
        CFilter& f = Append();
        f.SetFrequency(kOutputBandCentres[i], true);
        f.SetBandIndex(i);
    }
    const CrossoverSetup setup{false, crossoverItem, rangeClass, false, false};
    AppendCrossover(kKindHighPass, highPassHz, setup);
    AppendCrossover(kKindLowPass, lowPassHz, setup);
    AttachCurve();
}

// Band 0 becomes a low shelf and band lastBand a high shelf, both with slope 0; the default 8
// leaves bands 1..7 at their default kind. With lastBand 0 the single band is a low shelf, because
// i == 0 is tested first.
void CKTVEQ::BuildInputBands(int lastBand, int crossoverItem, int lowPassHz) {
    ModelLock lock(ModelMutex());
    for (int i = 0; i <= lastBand && i < static_cast<int>(kInputBandCentres.size()); ++i) {
        CFilter& f = Append();
        f.SetFrequency(kInputBandCentres[i], true);
        if (i == 0 || i == lastBand) {
            f.SetSlope(0, true);
            f.SetKind(i == 0 ? kKindLowShelf : kKindHighShelf);
        }
        f.SetBandIndex(i);
    }
    const CrossoverSetup setup{true, crossoverItem, 0, true, true};
    AppendCrossover(kKindHighPass, kMinFrequency, setup);
    AppendCrossover(kKindLowPass, lowPassHz, setup);
    AttachCurve();
}

// Same layout as the input set, but without shelves, and with crossovers of range class 6 that
// keep their default slope.
void CKTVEQ::BuildEffectBands(int lastBand, int crossoverItem, int lowPassHz) {
    constexpr int kEffectRangeClass = 6;
    ModelLock lock(ModelMutex());
    for (int i = 0; i <= lastBand && i < static_cast<int>(kEffectBandCentres.size()); ++i) {
        CFilter& f = Append();
        f.SetFrequency(kEffectBandCentres[i], true);
        f.SetBandIndex(i);
    }
    const CrossoverSetup setup{true, crossoverItem, kEffectRangeClass, true, false};
    AppendCrossover(kKindHighPass, kMinFrequency, setup);
    AppendCrossover(kKindLowPass, lowPassHz, setup);
    AttachCurve();
}

int CKTVEQ::GetCount() const {
    return static_cast<int>(m_Filters.size());
}

// An unbuilt set with fewer than two filters reports 0 rather than a negative count.
int CKTVEQ::GetBandCount() const {
    return GetCount() >= 2 ? GetCount() - 2 : 0;
}

CFilter& CKTVEQ::GetFilter(int i) {
    assert(i >= 0 && i < GetCount());
    return *m_Filters[static_cast<std::size_t>(i)];
}

const CFilter& CKTVEQ::GetFilter(int i) const {
    assert(i >= 0 && i < GetCount());
    return *m_Filters[static_cast<std::size_t>(i)];
}

// On a built set the high-pass is second to last; on an unbuilt set the index is negative and the
// assert fires.
CFilter& CKTVEQ::GetHighPass() {
    CFilter& f = GetFilter(GetCount() - 2);
    assert(f.GetKind() == kKindHighPass);
    return f;
}

const CFilter& CKTVEQ::GetHighPass() const {
    const CFilter& f = GetFilter(GetCount() - 2);
    assert(f.GetKind() == kKindHighPass);
    return f;
}

CFilter& CKTVEQ::GetLowPass() {
    CFilter& f = GetFilter(GetCount() - 1);
    assert(f.GetKind() == kKindLowPass);
    return f;
}

const CFilter& CKTVEQ::GetLowPass() const {
    const CFilter& f = GetFilter(GetCount() - 1);
    assert(f.GetKind() == kKindLowPass);
    return f;
}

int CKTVEQ::GetBandIndex(int i) const {
    return GetFilter(i).GetBandIndex();
}

// The frequency word carries the sent frequency, not the target, so a band that is travelling goes
// out one step at a time. A flat or bypassed band sends kGainWordFlat in place of its offset gain
// code, and slope and kind are cut to one byte each.
BandBytes CKTVEQ::EncodeBand(int i) {
    ModelLock lock(ModelMutex());
    const CFilter& f = GetFilter(i);
    BandBytes bytes{};
    PutWord(bytes, BandLayout::kFreq, f.GetSentFrequency());
    PutWord(bytes, BandLayout::kGainWord,
            f.IsFlatOrBypassed() ? kGainWordFlat : f.GetGainCode() + kGainWordOffset);
    PutWord(bytes, BandLayout::kBandwidth, f.GetBandwidthCode());
    bytes[BandLayout::kSlope] = static_cast<std::uint8_t>(f.GetSlope());
    bytes[BandLayout::kKind] = static_cast<std::uint8_t>(f.GetKind());
    m_Scratch = bytes;
    return bytes;
}

// The frequency is loaded after everything else. The single step with changed 0 then moves the
// sent frequency toward it, and the changed flag clears once the sent frequency has caught up.
void CKTVEQ::DecodeBand(std::span<const std::uint8_t, BandLayout::kSize> bytes, int i) {
    ModelLock lock(ModelMutex());
    CFilter& f = GetFilter(i);
    f.SetGainCode(GetWord(bytes, BandLayout::kGainWord) - kGainWordOffset);
    f.SetBandwidthCode(GetWord(bytes, BandLayout::kBandwidth));
    f.SetSlope(bytes[BandLayout::kSlope], true);
    f.SetKind(bytes[BandLayout::kKind]);
    f.SetFrequency(GetWord(bytes, BandLayout::kFreq), true);
    f.StepFrequency(0);
}

void CKTVEQ::EncodeCrossovers(std::span<std::uint8_t, XoverLayout::kSize> bytes) const {
    ModelLock lock(ModelMutex());
    const CFilter& hp = GetHighPass();
    const CFilter& lp = GetLowPass();
    PutWord(bytes, XoverLayout::kHighPassFreq, hp.GetSentFrequency());
    bytes[XoverLayout::kHighPassFamily] = static_cast<std::uint8_t>(hp.GetFamily());
    bytes[XoverLayout::kHighPassSlope] = static_cast<std::uint8_t>(hp.GetSlope());
    PutWord(bytes, XoverLayout::kLowPassFreq, lp.GetSentFrequency());
    bytes[XoverLayout::kLowPassFamily] = static_cast<std::uint8_t>(lp.GetFamily());
    bytes[XoverLayout::kLowPassSlope] = static_cast<std::uint8_t>(lp.GetSlope());
}

// Both crossovers load through one table of byte positions: setters with fromUser false, then one
// step each.
void CKTVEQ::DecodeCrossovers(std::span<const std::uint8_t, XoverLayout::kSize> bytes) {
    ModelLock lock(ModelMutex());
    struct Part {
        CFilter& filter;
        std::size_t freq, family, slope;
    };
    const Part parts[] = {
        {GetHighPass(), XoverLayout::kHighPassFreq, XoverLayout::kHighPassFamily,
         XoverLayout::kHighPassSlope},
        {GetLowPass(), XoverLayout::kLowPassFreq, XoverLayout::kLowPassFamily, XoverLayout::kLowPassSlope},
    };
    for (const Part& p : parts) {
        p.filter.SetFrequency(GetWord(bytes, p.freq), false);
        p.filter.SetFamily(bytes[p.family], false);
        p.filter.SetSlope(bytes[p.slope], false);
        p.filter.StepFrequency(0);
    }
}

// Pairs filters by position up to the shorter count; filters beyond it on either side are left
// alone.
void CKTVEQ::CopyValues(const CKTVEQ& other) {
    ModelLock lock(ModelMutex());
    for (int i = 0; i < GetCount() && i < other.GetCount(); ++i) {
        GetFilter(i).CopyValues(other.GetFilter(i));
    }
}

void CKTVEQ::SetBypassAll(bool bypass) {
    ModelLock lock(ModelMutex());
    for (auto& f : m_Filters) {
        f->SetBypass(bypass);
    }
}

void CKTVEQ::StepAll(bool changed) {
    ModelLock lock(ModelMutex());
    for (auto& f : m_Filters) {
        f->StepFrequency(changed);
    }
}

// An empty set reports false, because the start value is whether any filter exists.
bool CKTVEQ::AllFlat() const {
    ModelLock lock(ModelMutex());
    bool all = !m_Filters.empty();
    for (const auto& f : m_Filters) {
        all = all && f->IsFlatOrBypassed();
    }
    return all;
}

// Stops at the band count, so both crossovers keep their graphic flag.
void CKTVEQ::SetGraphicAll(bool graphic) {
    ModelLock lock(ModelMutex());
    for (int i = 0; i < GetBandCount(); ++i) {
        GetFilter(i).SetGraphic(graphic);
    }
}

bool CKTVEQ::UpdateCurve() const {
    ModelLock lock(ModelMutex());
    return m_Curve.Update();
}

// Brings the sum up to date before reading it, so the dB values match the current parameters.
dsp::Response CKTVEQ::GetCurveDb() const {
    ModelLock lock(ModelMutex());
    m_Curve.Update();
    return m_Curve.Sum();
}

std::uint64_t CKTVEQ::GetCurveVersion() const {
    ModelLock lock(ModelMutex());
    m_Curve.Update();
    return m_Curve.Version();
}
