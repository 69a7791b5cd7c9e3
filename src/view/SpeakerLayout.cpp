#include "view/SpeakerLayout.h"

#include "controls/ControlIds.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/XPButton.h"
#include "model/KTV_Data.h"
#include "skin/MainLayout.h"
#include "view/ControlValues.h"
#include "view/FaceSkin.h"
#include "view/ViewIds.h"
#include "view/ZT350View.h"

namespace {

constexpr int kDelayEntryChars = 8;

// Delay unit -> its button and picture family; the value type of the entries equals the unit.
struct UnitPlace {
    int id;
    MainSlot slot;
    int face;
};
constexpr std::array<UnitPlace, SpeakerLayout::kUnits> kUnitPlaces = {{
    {kIdUnitMs, MainSlot::UnitMs, IDB_UNIT_MS},
    {kIdUnitCm, MainSlot::UnitCm, IDB_UNIT_CM},
    {kIdUnitInch, MainSlot::UnitInch, IDB_UNIT_INCH},
}};
static_assert(kDelayUnitMs == kTypeDelayMs && kDelayUnitCm == kTypeDelayCm &&
              kDelayUnitInch == kTypeDelayInch);

}  // namespace

SpeakerLayout::SpeakerLayout(CZT350View& view) : view_(view) {
    for (int k = 0; k < kPositions; ++k) {
        auto* button = new XPButton(kIdPositionButton + k, &view);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(MainLayout::PositionButton(k));
        buttons_[static_cast<std::size_t>(k)] = button;

        auto* entry = new NumEdit(kIdDelayEntry + k, &view);
        entry->SetType(kTypeDelayMs);
        entry->setMaxLength(kDelayEntryChars);
        entry->setAlignment(Qt::AlignCenter);
        entry->setGeometry(MainLayout::DelayEntry(k));
        auto* spin = new NumSpin(kIdDelayEntry + k + kDelaySpinOffset, &view);
        spin->SetBuddy(entry);
        spin->SetRange(0, kDelayMax);
        spin->hide();
        entries_[static_cast<std::size_t>(k)] = entry;
        spins_[static_cast<std::size_t>(k)] = spin;
        QObject::connect(button, &XPButton::clicked, button, [this, k] { OnPositionClicked(k); });
        QObject::connect(spin, &NumSpin::committed, spin, [this, k](int delay) { OnDelayEntry(k, delay); });
    }
    for (int u = 0; u < kUnits; ++u) {
        auto* button = new XPButton(kUnitPlaces[static_cast<std::size_t>(u)].id, &view);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(MainLayout::Rect(kUnitPlaces[static_cast<std::size_t>(u)].slot));
        units_[static_cast<std::size_t>(u)] = button;
        QObject::connect(button, &XPButton::clicked, button, [this, u] { SetDelayUnit(u); });
    }
}

void SpeakerLayout::Reskin(int language) {
    for (XPButton* button : buttons_) {
        FaceSkin::Apply(*button, IDB_POSITION, language);
    }
    for (int u = 0; u < kUnits; ++u) {
        FaceSkin::Apply(*units_[static_cast<std::size_t>(u)], kUnitPlaces[static_cast<std::size_t>(u)].face,
                        language);
    }
}

void SpeakerLayout::SetDelayUnit(int unit) {
    if (unit < 0 || unit >= kUnits) {
        return;
    }
    unit_ = unit;
    for (int u = 0; u < kUnits; ++u) {
        units_[static_cast<std::size_t>(u)]->setChecked(u == unit_);
    }
    for (NumEdit* entry : entries_) {
        // Reading the value first keeps a half-typed text from being lost in the new unit's format.
        const int value = entry->GetValue();
        entry->SetType(unit_);
        entry->SetValue(value);
    }
}

void SpeakerLayout::ShowSpeakerPositions() {
    for (int k = 0; k < kPositions; ++k) {
        buttons_[static_cast<std::size_t>(k)]->hide();
        entries_[static_cast<std::size_t>(k)]->hide();
    }
    for (int channel = 0; channel < MainLayout::kStrips; ++channel) {
        const int k = SpeakerTable::PositionOf(GetSpeakerType(channel));
        if (k != SpeakerTable::kNoPosition) {
            buttons_[static_cast<std::size_t>(k)]->show();
            entries_[static_cast<std::size_t>(k)]->show();
        }
    }
}

void SpeakerLayout::RefreshDelays() {
    const auto codes = view_.ChannelCodes();
    for (int k = 0; k < kPositions; ++k) {
        const int channel = SpeakerTable::FindChannelForPosition(SpeakerTable::CodeOfPosition(k), codes);
        if (channel != SpeakerTable::kNoChannel) {
            ControlValues::ShowInSpin(*spins_[static_cast<std::size_t>(k)],
                                      view_.Program().GetOutput(channel).GetDelay());
        }
    }
}

void SpeakerLayout::Highlight(int code) {
    const int k = SpeakerTable::PositionOf(code);
    for (int i = 0; i < kPositions; ++i) {
        buttons_[static_cast<std::size_t>(i)]->setChecked(i == k);
    }
}

void SpeakerLayout::OnPositionClicked(int position) {
    const int channel = view_.FindChannelForPosition(SpeakerTable::CodeOfPosition(position));
    if (channel != SpeakerTable::kNoChannel) {
        view_.SelectChannel(channel);
    }
    // The click toggled the button; the selection decides which position is highlighted.
    Highlight(GetSpeakerType(view_.CurrentChannel()));
}

void SpeakerLayout::OnDelayEntry(int position, int v) {
    const int channel = view_.FindChannelForPosition(SpeakerTable::CodeOfPosition(position));
    if (channel == SpeakerTable::kNoChannel) {
        return;
    }
    NumSpin& spin = *spins_[static_cast<std::size_t>(position)];
    CKTV_OutData& record = view_.Program().GetOutput(channel);
    if (v != record.GetDelay()) {
        spin.SetValue(v);
        record.SetDelay(static_cast<std::int16_t>(v));
    }
    if (channel != view_.CurrentChannel()) {
        view_.SelectChannel(channel);
    }
}
