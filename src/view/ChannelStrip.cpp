/*
 * Builds and updates the widgets of one output channel's strip. Build places each widget at the
 * channel's slot in MainLayout and gives it an id offset by the channel. It also makes the fader
 * and the numeric entry partners, with a hidden spin as the entry's buddy. Reskin loads the
 * pictures for a language. ShowRecord and ShowGain copy a record's values onto the controls
 * without changing the record.
 */
#include "view/ChannelStrip.h"

#include <QWidget>

#include "controls/BitmapSlider.h"
#include "controls/ControlIds.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/XPButton.h"
#include "model/KTV_OutData.h"
#include "skin/MainLayout.h"
#include "skin/Skin.h"
#include "view/ControlValues.h"
#include "view/FaceSkin.h"
#include "view/ViewIds.h"

namespace {

constexpr int kGainEntryChars = 6;

// The view is the parent and so deletes the button; the strip only keeps the pointer.
XPButton* MakeButton(QWidget* view, int id, const QRect& place, bool checkable) {
    auto* button = new XPButton(id, view);
    button->setGeometry(place);
    button->setCheckable(checkable);
    return button;
}

}  // namespace

ChannelStrip ChannelStrip::Build(QWidget* view, int channel) {
    ChannelStrip s;
    s.channel = channel;
    // Every slot is looked up for this channel, and every id adds the channel number, so one id
    // range covers all strips.
    const auto place = [channel](StripSlot slot) { return MainLayout::StripPart(channel, slot); };

    s.header = MakeButton(view, kIdStripHeader + channel, place(StripSlot::Header), true);
    // The header text is one-based: channel 0 reads CH1.
    s.header->setText(QStringLiteral("CH%1").arg(channel + 1));

    s.fader = new BitmapSlider(kIdGainFader + channel, view);
    s.fader->SetVertical(true);
    s.fader->SetMargins(0, 0, MainLayout::kStripFaderMargin, MainLayout::kStripFaderMargin);
    // The fader spans the same 0..kOutputGainMax range as the gain steps; GainOfFaderPosition
    // turns a position into a step.
    s.fader->SetRange(0, kOutputGainMax);
    s.fader->SetDirect(false);
    s.fader->setGeometry(place(StripSlot::Fader));
    // A fader reports when it takes the focus; only the user's click gives it the focus.
    s.fader->setFocusPolicy(Qt::ClickFocus);

    s.gainEntry = new NumEdit(kIdGainEntry + channel, view);
    s.gainEntry->SetType(kTypeGainDb);
    s.gainEntry->SetScale(1.0);
    s.gainEntry->SetOffset(kOutputGainMax);
    s.gainEntry->setMaxLength(kGainEntryChars);
    s.gainEntry->setAlignment(Qt::AlignCenter);
    s.gainEntry->setGeometry(place(StripSlot::GainEntry));
    // The spin stays hidden but is the entry's buddy; the section takes typed gains from its
    // committed signal.
    s.gainSpin = new NumSpin(kIdGainSpin + channel, view);
    s.gainSpin->SetBuddy(s.gainEntry);
    s.gainSpin->SetRange(0, kOutputGainMax);
    s.gainSpin->hide();
    s.fader->SetPartner(s.gainEntry);
    s.gainEntry->SetPartner(s.fader);

    s.onOff = MakeButton(view, kIdStripOn + channel, place(StripSlot::OnOff), true);
    s.polarity = MakeButton(view, kIdPolarity + channel, place(StripSlot::Polarity), true);
    s.speakerType = MakeButton(view, kIdSpeakerType + channel, place(StripSlot::SpeakerType), false);
    s.curveToggle = MakeButton(view, kIdCurveToggle + channel, MainLayout::CurveToggle(channel), true);
    s.curveToggle->setText(QString::number(channel + 1));
    // None of these buttons take keyboard focus, so focus stays with the gain controls.
    for (XPButton* b : {s.header, s.onOff, s.polarity, s.speakerType, s.curveToggle}) {
        b->setFocusPolicy(Qt::NoFocus);
    }
    return s;
}

void ChannelStrip::Reskin(int language) const {
    FaceSkin::Apply(*header, IDB_STRIP_HEADER, language);
    FaceSkin::Apply(*onOff, IDB_STRIP_ON, language);
    FaceSkin::Apply(*polarity, IDB_STRIP_POL, language);
    FaceSkin::Apply(*speakerType, IDB_SPEAKER_TYPE, language);
    FaceSkin::Apply(*curveToggle, IDB_CURVE_TOGGLE, language);
    fader->SetChannelBitmaps(Skin::Pixmap(IDB_STRIP_FADER, language),
                             Skin::Pixmap(IDB_STRIP_FADER_ACTIVE, language));
    fader->SetThumbBitmaps(Skin::Pixmap(IDB_STRIP_THUMB, language),
                           Skin::Pixmap(IDB_STRIP_THUMB_ACTIVE, language));
}

void ChannelStrip::ShowGain(int step) const {
    ControlValues::ShowInSpin(*gainSpin, step);
    fader->SetValueMirrored(step);
}

// Position 0 at the top is the highest step: with a maximum of 60, position 0 gives step 60 and
// position 15 gives step 45.
int ChannelStrip::GainOfFaderPosition(int position) {
    return kOutputGainMax - position;
}

void ChannelStrip::ShowRecord(const CKTV_OutData& record) const {
    // Any nonzero on or phase value checks its button.
    onOff->setChecked(record.GetOn() != 0);
    polarity->setChecked(record.GetPhase() != 0);
    ShowGain(record.GetGainStep());
}
