/*
 * Owns the main view's channel strips and wires each control to a handler that edits that
 * channel's output record. On/off and polarity clicks flip the record. Typed and faded gains write
 * the gain step and refresh the gain display of linked channels. Header and speaker-type clicks go
 * through the view's channel selection. Curve toggles keep a visibility flag per channel that the
 * graph follows. The Show methods work the other way, copying the records and stored toggle states
 * back onto the controls after a refresh or a change of selection.
 */
#include "view/ChannelStripsSection.h"

#include "controls/BitmapSlider.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/XPButton.h"
#include "graph/FStatic.h"
#include "model/KTV_Data.h"
#include "model/LinkedEdits.h"
#include "skin/TextTable.h"
#include "view/ControlValues.h"
#include "view/SpeakerLayout.h"
#include "view/ZT350View.h"

// Strips are built and wired in channel order, and each lambda captures its index, so one handler
// serves every strip.
ChannelStripsSection::ChannelStripsSection(CZT350View& view) : view_(view) {
    for (int i = 0; i < MainLayout::kStrips; ++i) {
        strips_[static_cast<std::size_t>(i)] = ChannelStrip::Build(&view, i);
        Connect(i);
    }
}

void ChannelStripsSection::Connect(int i) {
    const ChannelStrip& s = strips_[static_cast<std::size_t>(i)];
    connect(s.header, &XPButton::clicked, this, [this, i] { OnHeader(i); });
    connect(s.onOff, &XPButton::clicked, this, [this, i] { OnOn(i); });
    connect(s.polarity, &XPButton::clicked, this, [this, i] { OnPolarity(i); });
    connect(s.speakerType, &XPButton::clicked, this, [this, i] { OnSpeakerType(i); });
    connect(s.curveToggle, &XPButton::clicked, this, [this, i] { OnCurveToggle(i); });
    connect(s.gainSpin, &NumSpin::committed, this, [this, i](int step) { OnGainEntry(i, step); });
    // The fader's position now, not the one it reported: a fader also reports when it takes the
    // focus, possibly before a refresh has moved it to the stored value.
    BitmapSlider* fader = s.fader;
    connect(fader, &BitmapSlider::moved, this,
            [this, i, fader](int) { OnGainFader(i, fader->Position(), false); });
    connect(fader, &BitmapSlider::settled, this,
            [this, i, fader](int) { OnGainFader(i, fader->Position(), true); });
}

// A channel outside the flag array reads as hidden instead of being indexed.
bool ChannelStripsSection::CurveVisible(int channel) const {
    return channel >= 0 && channel < static_cast<int>(curveVisible_.size()) &&
           curveVisible_[static_cast<std::size_t>(channel)] != 0;
}

void ChannelStripsSection::Reskin(int language) {
    for (const ChannelStrip& s : strips_) {
        s.Reskin(language);
    }
}

// ---------------------------------------------------------------------------------------------
// Showing the records and the selection
// ---------------------------------------------------------------------------------------------

void ChannelStripsSection::ShowRecords() {
    for (int c = 0; c < MainLayout::kStrips; ++c) {
        strips_[static_cast<std::size_t>(c)].ShowRecord(view_.Program().GetOutput(c));
    }
}

void ChannelStripsSection::ShowRecordsAndToggles() {
    for (int c = 0; c < MainLayout::kStrips; ++c) {
        const ChannelStrip& s = strips_[static_cast<std::size_t>(c)];
        s.ShowRecord(view_.Program().GetOutput(c));
        // The toggles come from the section's own flags, not from the records.
        s.curveToggle->setChecked(curveVisible_[static_cast<std::size_t>(c)] != 0);
    }
}

// The channel being left keeps its toggle only if its flag is set; ShowSelected always checks the
// new channel's toggle, since the current curve is always drawn.
void ChannelStripsSection::ShowDeselected(int channel) {
    if (channel >= 0 && channel < MainLayout::kStrips) {
        const ChannelStrip& s = strips_[static_cast<std::size_t>(channel)];
        s.curveToggle->setChecked(curveVisible_[static_cast<std::size_t>(channel)] != 0);
        s.header->setChecked(false);
    }
}

void ChannelStripsSection::ShowSelected(int channel) {
    if (channel >= 0 && channel < MainLayout::kStrips) {
        const ChannelStrip& s = strips_[static_cast<std::size_t>(channel)];
        s.curveToggle->setChecked(true);
        s.header->setChecked(true);
    }
}

void ChannelStripsSection::CheckHeaders(int current) {
    for (int c = 0; c < MainLayout::kStrips; ++c) {
        strips_[static_cast<std::size_t>(c)].header->setChecked(c == current);
    }
}

void ChannelStripsSection::SetSpeakerCaptions() {
    // The language is read once, so all captions use the same one.
    const int language = g_nLanguage.load();
    for (int c = 0; c < MainLayout::kStrips; ++c) {
        strips_[static_cast<std::size_t>(c)].speakerType->setText(
            TextTable::SpeakerTypeName(GetSpeakerType(c), language));
    }
}

void ChannelStripsSection::FocusFirstGain() {
    strips_[0].gainEntry->setFocus(Qt::TabFocusReason);
}

// ---------------------------------------------------------------------------------------------
// The strips' controls
// ---------------------------------------------------------------------------------------------

void ChannelStripsSection::OnHeader(int channel) {
    // Clicking the selected channel's header only re-checks it; any other header goes through the
    // view's selection.
    if (channel == view_.CurrentChannel()) {
        // Selecting the current channel again changes nothing; the click unchecked the header.
        strips_[static_cast<std::size_t>(channel)].header->setChecked(true);
        return;
    }
    view_.SelectChannel(channel);
}

void ChannelStripsSection::OnOn(int channel) {
    CKTV_OutData& record = view_.Program().GetOutput(channel);
    // The flag toggles between 0 and 1; any nonzero stored value counts as on and becomes 0.
    const std::uint8_t on = record.GetOn() != 0 ? 0 : 1;
    record.SetOn(on);
    strips_[static_cast<std::size_t>(channel)].onOff->setChecked(on != 0);
}

void ChannelStripsSection::OnPolarity(int channel) {
    CKTV_OutData& record = view_.Program().GetOutput(channel);
    const std::uint8_t phase = record.GetPhase() != 0 ? 0 : 1;
    record.SetPhase(phase);
    strips_[static_cast<std::size_t>(channel)].polarity->setChecked(phase != 0);
}

void ChannelStripsSection::ShowLinkedGains(int channel) {
    for (const int j : LinkedEdits::Others(channel)) {
        if (j < MainLayout::kStrips) {
            strips_[static_cast<std::size_t>(j)].ShowGain(view_.Program().GetOutput(j).GetGainStep());
        }
    }
}

// Example: typing step 40 moves the fader, writes 40 and refreshes linked strips; typing the
// stored step again only moves the fader.
void ChannelStripsSection::OnGainEntry(int channel, int p) {
    const ChannelStrip& s = strips_[static_cast<std::size_t>(channel)];
    s.fader->SetValueMirrored(p);
    CKTV_OutData& record = view_.Program().GetOutput(channel);
    // A click into the entry reports as well: an unchanged gain is not sent again.
    if (p == record.GetGainStep()) {
        return;
    }
    record.SetGain(static_cast<std::int16_t>(p));
    // Linked strips show their own records' steps as those stand after SetGain.
    ShowLinkedGains(channel);
}

void ChannelStripsSection::OnGainFader(int channel, int position, bool settled) {
    const ChannelStrip& s = strips_[static_cast<std::size_t>(channel)];
    // With a maximum of 60, position 70 would give -10, which the clamp raises to 0.
    const int p = ControlValues::Clamp(ChannelStrip::GainOfFaderPosition(position), 0, kOutputGainMax);
    CKTV_OutData& record = view_.Program().GetOutput(channel);
    // The record is written only on a change, but the spin and linked strips update on every
    // report.
    if (p != record.GetGainStep()) {
        record.SetGain(static_cast<std::int16_t>(p));
    }
    s.gainSpin->SetValue(p);
    ShowLinkedGains(channel);
    // When a drag ends, focus moves to the entry, so the keys then edit the gain there.
    if (settled) {
        s.gainEntry->setFocus(Qt::OtherFocusReason);
    }
}

void ChannelStripsSection::OnSpeakerType(int channel) {
    // A click on another strip's speaker type first selects that channel, then offers the menu.
    if (channel != view_.CurrentChannel()) {
        view_.SelectChannel(channel);
    }
    view_.Layout().ChooseSpeakerType(channel, *strips_[static_cast<std::size_t>(channel)].speakerType);
}

void ChannelStripsSection::OnCurveToggle(int channel) {
    XPButton* toggle = strips_[static_cast<std::size_t>(channel)].curveToggle;
    CFStatic& graph = *view_.Graph();
    if (channel == graph.Channel()) {
        // The current channel's curve is always drawn; its toggle stays checked.
        toggle->setChecked(true);
        return;
    }
    int& flag = curveVisible_[static_cast<std::size_t>(channel)];
    // The flag toggles between 0 and 1, the graph takes it directly, and all curves are redrawn.
    flag = flag != 0 ? 0 : 1;
    toggle->setChecked(flag != 0);
    graph.SetCurveVisible(channel, flag != 0);
    view_.RedrawAllCurves();
}
