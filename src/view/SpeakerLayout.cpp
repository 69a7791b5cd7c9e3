/*
 * Builds and drives the speaker-position column of the main view, and edits the channels' speaker
 * types. For each position the constructor creates a checkable button, a channel badge, a delay
 * entry and a hidden spin buddied to that entry, plus the three unit buttons, all children of the
 * view. ShowSpeakerPositions, RefreshDelays and the click handlers map positions to channels
 * through SpeakerTable using the current type codes. A type change runs inside one EditScope,
 * queues kSysSpeakerTypes, applies the type's presets to the output record and refreshes the whole
 * view.
 */
#include "view/SpeakerLayout.h"

#include <QColor>
#include <QLabel>

#include "controls/ControlIds.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/XPButton.h"
#include "model/ActionNames.h"
#include "model/KTV_Data.h"
#include "skin/MainLayout.h"
#include "skin/SkinPalette.h"
#include "view/ControlValues.h"
#include "view/EditSession.h"
#include "view/FaceSkin.h"
#include "view/MenuCommand.h"
#include "view/PopupMenu.h"
#include "view/SPEKDlg.h"
#include "view/SpeakerTypeMenu.h"
#include "view/ViewIds.h"
#include "view/ZT350View.h"

namespace {

// Typed delay text is limited to 8 characters.
constexpr int kDelayEntryChars = 8;
constexpr int kBadgeSize = 13;

// A light disc with the channel number, at the speaker's top-right; clicks go through to it.
QLabel* MakeBadge(QWidget* view, const QRect& speaker, int position) {
    auto* badge = new QLabel(view);
    badge->setObjectName(QStringLiteral("positionChannel_%1").arg(position));
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge->setAlignment(Qt::AlignCenter);
    // The badge is centred on the speaker's right edge and sits 4 px above its top: for a right
    // edge at x 100 and a top at y 50, the 13x13 badge lands at (94, 46), since 13 / 2 is 6.
    badge->setGeometry(speaker.right() - kBadgeSize / 2, speaker.top() - 4, kBadgeSize, kBadgeSize);
    badge->setStyleSheet(
        QStringLiteral("QLabel { background-color: %1; color: %2; border-radius: %3px;"
                       " font-weight: bold; font-size: 9px; }")
            .arg(QColor(SkinPalette::kText).name(), QColor(SkinPalette::kWindowBottom).name())
            .arg(kBadgeSize / 2));
    // The badge starts hidden; only ShowSpeakerPositions shows it, and only for an occupied
    // position.
    badge->hide();
    return badge;
}

// Delay unit -> its button and picture family; the value type of the entries equals the unit.
struct UnitPlace {
    int id;
    MainSlot slot;
    int face;
};
// Entries are indexed by unit number (0 ms, 1 cm, 2 inch) in SetDelayUnit and Reskin. SetDelayUnit
// also passes that number to NumEdit::SetType, which is why the static_assert requires the unit
// numbers to equal the delay value types.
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
        badges_[static_cast<std::size_t>(k)] = MakeBadge(&view, button->geometry(), k);

        auto* entry = new NumEdit(kIdDelayEntry + k, &view);
        // Every entry starts in the ms format, matching the initial unit_ of 0.
        entry->SetType(kTypeDelayMs);
        entry->setMaxLength(kDelayEntryChars);
        entry->setAlignment(Qt::AlignCenter);
        entry->setGeometry(MainLayout::DelayEntry(k));
        // The spin's id is the entry's id plus kDelaySpinOffset. It stays hidden, limits the delay
        // to 0..kDelayMax and delivers a finished value through committed.
        auto* spin = new NumSpin(kIdDelayEntry + k + kDelaySpinOffset, &view);
        spin->SetBuddy(entry);
        spin->SetRange(0, kDelayMax);
        spin->hide();
        entries_[static_cast<std::size_t>(k)] = entry;
        spins_[static_cast<std::size_t>(k)] = spin;
        // Each connection's context is the widget itself, so Qt drops the lambda when that button
        // or spin is destroyed.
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
        // Every position button uses the same picture family, while each unit button has its own.
        FaceSkin::Apply(*button, IDB_POSITION, language);
    }
    for (int u = 0; u < kUnits; ++u) {
        FaceSkin::Apply(*units_[static_cast<std::size_t>(u)], kUnitPlaces[static_cast<std::size_t>(u)].face,
                        language);
    }
}

void SpeakerLayout::SetDelayUnit(int unit) {
    // An out-of-range unit is ignored, leaving unit_ and the entries as they were.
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
        // Everything is hidden first so that a position no channel uses any more disappears. If
        // two channels share a position, it is simply shown twice.
        buttons_[static_cast<std::size_t>(k)]->hide();
        entries_[static_cast<std::size_t>(k)]->hide();
        badges_[static_cast<std::size_t>(k)]->hide();
    }
    const auto codes = ChannelCodes();
    // Only channels below MainLayout::kStrips are scanned, so a type on a higher channel puts
    // nothing on the picture; the owner lookup still searches all eight codes.
    for (int channel = 0; channel < MainLayout::kStrips; ++channel) {
        const int k = SpeakerTable::PositionOf(GetSpeakerType(channel));
        if (k != SpeakerTable::kNoPosition) {
            buttons_[static_cast<std::size_t>(k)]->show();
            entries_[static_cast<std::size_t>(k)]->show();
            // The channel the position stands for (the first of several on a shared position).
            const int owner = SpeakerTable::FindChannelForPosition(SpeakerTable::CodeOfPosition(k), codes);
            QLabel* badge = badges_[static_cast<std::size_t>(k)];
            // The badge shows a 1-based channel number, so owner 0 shows "1". For a non-shared
            // code held by several channels, FindChannelForPosition returns the last of them. If
            // the lookup finds no owner, the scanning channel is shown instead.
            badge->setText(QString::number((owner != SpeakerTable::kNoChannel ? owner : channel) + 1));
            badge->show();
            // raise keeps the badge above sibling widgets that would otherwise cover it.
            badge->raise();
        }
    }
}

void SpeakerLayout::RefreshDelays() {
    const auto codes = ChannelCodes();
    for (int k = 0; k < kPositions; ++k) {
        // A position whose code no channel holds keeps whatever its spin showed before.
        const int channel = SpeakerTable::FindChannelForPosition(SpeakerTable::CodeOfPosition(k), codes);
        if (channel != SpeakerTable::kNoChannel) {
            ControlValues::ShowInSpin(*spins_[static_cast<std::size_t>(k)],
                                      view_.Program().GetOutput(channel).GetDelay());
        }
    }
}

void SpeakerLayout::Highlight(int code) {
    // For code 0 or an invalid code PositionOf gives kNoPosition, which equals no index, so every
    // button ends up released.
    const int k = SpeakerTable::PositionOf(code);
    for (int i = 0; i < kPositions; ++i) {
        buttons_[static_cast<std::size_t>(i)]->setChecked(i == k);
    }
}

void SpeakerLayout::OnPositionClicked(int position) {
    // The path is position, then the position's first code, then the owning channel. A position
    // held by no channel selects nothing, but the highlight is still reset below.
    const int channel = FindChannelForPosition(SpeakerTable::CodeOfPosition(position));
    if (channel != SpeakerTable::kNoChannel) {
        view_.SelectChannel(channel);
    }
    // The click toggled the button; the selection decides which position is highlighted.
    Highlight(GetSpeakerType(view_.CurrentChannel()));
}

void SpeakerLayout::OnDelayEntry(int position, int v) {
    const int channel = FindChannelForPosition(SpeakerTable::CodeOfPosition(position));
    if (channel == SpeakerTable::kNoChannel) {
        return;
    }
    NumSpin& spin = *spins_[static_cast<std::size_t>(position)];
    CKTV_OutData& record = view_.Program().GetOutput(channel);
    // The spin and the record are written only when the value changed, but the channel is selected
    // either way. The cast narrows the value to the record's std::int16_t.
    if (v != record.GetDelay()) {
        spin.SetValue(v);
        record.SetDelay(static_cast<std::int16_t>(v));
    }
    // Editing a delay makes its channel current, so the rest of the view follows the entry.
    if (channel != view_.CurrentChannel()) {
        view_.SelectChannel(channel);
    }
}

// ---------------------------------------------------------------------------------------------
// Speaker types
// ---------------------------------------------------------------------------------------------

std::array<int, 8> SpeakerLayout::ChannelCodes() const {
    // The array is zero-initialised, so any entry at or beyond kOutputChannels stays 0 (Empty).
    std::array<int, 8> codes{};
    for (int c = 0; c < kOutputChannels; ++c) {
        codes[static_cast<std::size_t>(c)] = GetSpeakerType(c);
    }
    return codes;
}

int SpeakerLayout::FindChannelForPosition(int code) const {
    const auto codes = ChannelCodes();
    // For a shared position's code the first matching channel is returned; otherwise the last one
    // is.
    return SpeakerTable::FindChannelForPosition(code, codes);
}

void SpeakerLayout::ApplySpeakerPreset(int code, int channel) {
    // An out-of-range channel leaves every record untouched.
    if (channel < 0 || channel >= kOutputChannels) {
        return;
    }
    // PresetFor maps an invalid code to the Empty preset, so a preset is always applied.
    const SpeakerTable::Preset& preset = SpeakerTable::PresetFor(code);
    CKTV_OutData& record = view_.Program().GetOutput(channel);
    // For example, code 3 (FL-Woofer) gives a low-pass at 500 Hz, a high-pass at 20 Hz, and input
    // levels {100, 0, 0, 0} for both mixes.
    record.GetLowPass().SetFrequency(preset.lowPassHz, true);
    record.GetHighPass().SetFrequency(preset.highPassHz, true);
    const CKTV_OutData::MixLevels levels = SpeakerTable::PresetMix(code);
    record.SetMixA(levels);
    record.SetMixB(levels);
}

void SpeakerLayout::ChooseSpeakerType(int channel, const XPButton& button) {
    const auto codes = ChannelCodes();
    // The menu's item states come from this channel and the codes of all channels. The menu opens
    // at the bottom-left corner of the type button.
    const auto menu = SpeakerTypeMenu::Build(SpeakerTypeMenu::ItemStates(channel, codes), &view_);
    QAction* chosen = PopupMenu::Exec(*menu, button.mapToGlobal(button.rect().bottomLeft()));
    const int code = SpeakerTypeMenu::CodeOfCommand(MenuCommand::Of(chosen));
    // A chosen action that maps to no type code, meaning a negative result, leaves the type
    // unchanged.
    if (code >= 0) {
        AssignSpeakerType(channel, code);
    }
}

void SpeakerLayout::AssignSpeakerType(int channel, int code) {
    // Every change below, up to the return, is recorded under the single action kSpeakerType.
    EditScope action(&view_.Edits(), action_names::kSpeakerType);
    SetSpeakerType(channel, code);
    // The type change is queued for the unit before the presets are written; RefreshAll then
    // redraws positions, crossovers and mixes together.
    view_.QueueGlobalCommand(kSysSpeakerTypes, 0);
    ApplySpeakerPreset(code, channel);
    view_.RefreshAll();
}

void SpeakerLayout::OnResetButton() {
    // The dialog runs modally, and any other answer, such as cancel, changes nothing.
    SPEKDlg dialog(&view_);
    const int answer = dialog.Run();
    if (answer == kSpekDefault || answer == kSpekEmpty) {
        ResetSpeakerLayout(answer);
    }
}

void SpeakerLayout::ResetSpeakerLayout(int answer) {
    EditScope action(&view_.Edits(), action_names::kLayoutPreset);
    constexpr int kLayoutChannels = MainLayout::kStrips;  // channel 7 keeps its type
    for (int c = 0; c < kLayoutChannels; ++c) {
        // Default takes each channel's type from kDefaultSpeakerTypes, while Empty sets 0.
        SetSpeakerType(c, answer == kSpekDefault ? kDefaultSpeakerTypes[static_cast<std::size_t>(c)] : 0);
    }
    // Presets are reapplied to every output channel, including the one whose type is kept. The
    // preset sets both mixes from the type, and then mix A is overwritten. Default uses the layout
    // mix, so channel 6 gets {50, 50, 0, 0}; Empty zeroes mix A. Mixes A and B can therefore
    // differ afterwards.
    for (int c = 0; c < kOutputChannels; ++c) {
        ApplySpeakerPreset(GetSpeakerType(c), c);
        view_.Program().GetOutput(c).SetMixA(answer == kSpekDefault ? SpeakerTable::DefaultLayoutMix(c)
                                                                    : CKTV_OutData::MixLevels{});
    }
    // A single kSysSpeakerTypes command is queued for the whole reset, after all channels have
    // been set.
    view_.QueueGlobalCommand(kSysSpeakerTypes, 0);
    view_.RefreshAll();
}
