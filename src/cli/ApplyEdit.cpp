/*
 * Applies one parsed edit to one output channel of a record while holding the model mutex, and can
 * also report whether the edit changed anything. ApplyEdit narrows the edit's value to the width
 * each setter takes, and sends band and crossover edits through LinkedEdits so they reach the
 * channel and its link group. ApplyEditDetectingChange takes a snapshot of the channel as it would
 * be written, applies the edit, takes a second snapshot and compares the two. An edit that a
 * setter rounds to the same value or ignores therefore counts as no change.
 */
#include "cli/ApplyEdit.h"

#include <array>
#include <string>

#include "model/KTV_Data.h"
#include "model/LinkedEdits.h"
#include "model/ModelMutex.h"

namespace {

// What the channel stores: its block as it would be written, and its name (kept apart: writing a
// name that does not fit the field shows a notice).
struct StoredOutput {
    std::array<std::uint8_t, OutBlock::kSize> block{};
    std::string name;
    bool operator==(const StoredOutput&) const = default;
};

// Writes every band at its own slot, then the basic, crossover, limiter and A-mix sections, into
// one block. Because operator== is defaulted, two snapshots are equal exactly when these written
// bytes and the name are equal.
StoredOutput Stored(CKTV_OutData& out) {
    StoredOutput stored;
    for (int band = 0; band < out.GetBandCount(); ++band) {
        out.WriteBand(stored.block, band, band);
    }
    out.WriteBasic(stored.block);
    out.WriteCrossover(stored.block);
    out.WriteLimiter(stored.block);
    out.WriteMix(stored.block, OutBlock::kMixItemA);
    stored.name = out.GetName();
    return stored;
}

}  // namespace

void ApplyEdit(CKTV_Data& data, const Edit& edit) {
    ModelLock lock(ModelMutex());
    CKTV_OutData& out = data.GetOutput(edit.channel);
    // Both narrowings follow the language's conversion rules: a value of 300 becomes byte 44, and
    // the same value stays 300 as a word.
    const auto byte = static_cast<std::uint8_t>(edit.value);
    const auto word = static_cast<std::int16_t>(edit.value);
    // Index 0 selects the high-pass crossover; any other index selects the low-pass one.
    const auto crossover =
        edit.index == 0 ? LinkedEdits::Crossover::kHighPass : LinkedEdits::Crossover::kLowPass;
    // Band and crossover edits go where a panel's would: to the channel and its link group.
    auto onCrossover = [&](const LinkedEdits::FilterEdit& set) {
        LinkedEdits::EditCrossover(data, edit.channel, crossover, set);
    };
    auto onBand = [&](const LinkedEdits::FilterEdit& set) {
        LinkedEdits::EditBand(data, edit.channel, edit.index, set);
    };
    switch (edit.field) {
        case EditField::Name:
            out.SetName(edit.text);
            break;
        case EditField::Gain:
            out.SetGain(word);
            break;
        case EditField::On:
            out.SetOn(byte);
            break;
        case EditField::Phase:
            out.SetPhase(byte);
            break;
        case EditField::Delay:
            out.SetDelay(word);
            break;
        case EditField::EQMode:
            out.SetEQMode(byte);
            break;
        case EditField::CrossoverFreq:
            onCrossover([&edit](CFilter& f) { f.SetFrequency(edit.value, true); });
            break;
        case EditField::CrossoverFamily:
            onCrossover([&edit](CFilter& f) { f.SetFamily(edit.value, true); });
            break;
        case EditField::CrossoverSlope:
            onCrossover([&edit](CFilter& f) { f.SetSlope(edit.value, true); });
            break;
        case EditField::BandFreq:
            onBand([&edit](CFilter& f) { f.SetFrequency(edit.value, true); });
            break;
        case EditField::BandGain:
            onBand([&edit](CFilter& f) { f.SetGainCode(edit.value); });
            break;
        case EditField::BandBandwidth:
            onBand([&edit](CFilter& f) { f.SetBandwidthCode(edit.value); });
            break;
        case EditField::BandOn:
            // A value of 0 makes the band flat (off); any other value switches it on.
            onBand([&edit](CFilter& f) { f.SetFlat(edit.value == 0); });
            break;
        case EditField::LimitThreshold:
            out.SetLimitThreshold(word);
            break;
        case EditField::LimitAttack:
            out.SetLimitAttack(byte);
            break;
        case EditField::LimitRelease:
            out.SetLimitRelease(byte);
            break;
        case EditField::Mix: {
            // Starting from the current levels means only the one indexed level changes. Indices
            // below kMixLevelsA are sent through SetMixA, and the rest through SetMixB.
            CKTV_OutData::MixLevels levels = out.GetMix();
            levels[static_cast<std::size_t>(edit.index)] = byte;
            if (edit.index < static_cast<int>(OutBlock::kMixLevelsA)) {
                out.SetMixA(levels);
            } else {
                out.SetMixB(levels);
            }
            break;
        }
    }
}

bool ApplyEditDetectingChange(CKTV_Data& data, const Edit& edit) {
    ModelLock lock(ModelMutex());
    CKTV_OutData& out = data.GetOutput(edit.channel);
    // The lock is held across the first snapshot, the edit and the second snapshot, so the
    // comparison sees only this edit's effect.
    const StoredOutput before = Stored(out);
    ApplyEdit(data, edit);
    return !(Stored(out) == before);
}
