/*
 * Builds and drives the main window's master controls: the on switch, the volume fader with its
 * entry and hidden spin, and the source and noise-gate selectors. Their state lives in the device
 * image's system area, read and written under the model mutex through MasterByte and
 * SetMasterByte. The volume is the exception and is held by the device image itself. The user's
 * edits arrive at the handlers connected in the constructor: the fader marks the volume pending in
 * the program, and the other handlers queue the kSysMaster command. The OnUnit methods take values
 * the unit reported and only store and show them.
 */
#include "view/MasterSection.h"

#include "controls/BitmapSlider.h"
#include "controls/ComBoxBtn.h"
#include "controls/ComBoxList.h"
#include "controls/ControlIds.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/XPButton.h"
#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/ModelMutex.h"
#include "skin/MainLayout.h"
#include "skin/Skin.h"
#include "skin/TextTable.h"
#include "view/ControlValues.h"
#include "view/FaceSkin.h"
#include "view/ViewIds.h"
#include "view/ZT350View.h"

namespace {

constexpr int kVolumeEntryChars = 6;

SystemArea& System() {
    return TheDeviceImage().System();
}

int MasterByte(std::size_t index) {
    // Each call takes the lock on its own, so two reads in a row can see different states.
    ModelLock lock(ModelMutex());
    return System().master[index];
}

void SetMasterByte(std::size_t index, int value) {
    ModelLock lock(ModelMutex());
    System().master[index] = static_cast<std::uint8_t>(value);
}

}  // namespace

MasterSection::MasterSection(CZT350View& view) : view_(view) {
    on_ = new XPButton(kIdMasterOn, &view);
    on_->setCheckable(true);
    on_->setFocusPolicy(Qt::NoFocus);
    on_->setGeometry(MainLayout::Rect(MainSlot::MasterOn));

    fader_ = new BitmapSlider(kIdMasterFader, &view);
    fader_->SetMargins(MainLayout::kMasterFaderMargin, MainLayout::kMasterFaderMargin, 0, 0);
    fader_->SetRange(0, kMasterVolumeMax);
    fader_->setGeometry(MainLayout::Rect(MainSlot::MasterFader));
    // A fader reports when it takes the focus; only the user's click gives it the focus.
    fader_->setFocusPolicy(Qt::ClickFocus);

    entry_ = new NumEdit(kIdMasterEntry, &view);
    entry_->SetType(kTypeGainDb);
    entry_->SetScale(1.0);
    entry_->SetOffset(kMasterVolumeMax);
    entry_->setMaxLength(kVolumeEntryChars);
    entry_->setAlignment(Qt::AlignCenter);
    entry_->setGeometry(MainLayout::Rect(MainSlot::MasterEntry));
    spin_ = new NumSpin(kIdMasterSpin, &view);
    spin_->SetBuddy(entry_);
    spin_->SetRange(0, kMasterVolumeMax);
    spin_->hide();
    fader_->SetPartner(entry_);
    entry_->SetPartner(fader_);

    source_ = new ComBoxBtn(kIdSourceSelector, &view);
    source_->setGeometry(MainLayout::Rect(MainSlot::SourceSelector));
    gate_ = new ComBoxBtn(kIdGateSelector, &view);
    gate_->setGeometry(MainLayout::Rect(MainSlot::NoiseGateSelector));

    // Each control is also the connection's context object, so the connection ends with that
    // control.
    QObject::connect(on_, &XPButton::clicked, on_, [this] { OnMasterOnClicked(); });
    QObject::connect(spin_, &NumSpin::committed, spin_, [this](int volume) { OnVolumeEntry(volume); });
    // The fader's position now, not the one it reported: it also reports on taking the focus.
    for (auto report : {&BitmapSlider::moved, &BitmapSlider::settled}) {
        QObject::connect(fader_, report, fader_, [this](int) { OnFader(fader_->Position()); });
    }
    QObject::connect(source_, &ComBoxBtn::chosen, source_, [this](int item) { OnSourceChosen(item); });
    QObject::connect(gate_, &ComBoxBtn::chosen, gate_, [this](int item) { OnGateChosen(item); });
}

void MasterSection::Reskin(int language) {
    FaceSkin::Apply(*on_, IDB_MASTER_ON, language);
    fader_->SetChannelBitmaps(Skin::Pixmap(IDB_MASTER_FADER, language),
                              Skin::Pixmap(IDB_MASTER_FADER_ACTIVE, language));
    fader_->SetThumbBitmaps(Skin::Pixmap(IDB_MASTER_THUMB, language),
                            Skin::Pixmap(IDB_MASTER_THUMB_ACTIVE, language));
}

void MasterSection::Retext(int language) {
    source_->SetItems(TextTable::Items(TextList::InputSource, language));
    gate_->SetItems(TextTable::Items(TextList::NoiseGate, language));
    ShowSource();
    // Clamp shows a stored gate byte past the list as its last item.
    gate_->SetCurSel(ControlValues::Clamp(MasterByte(SystemArea::kMasterGate), 0, kGateLevels - 1));
}

// Maps a source code to its position in kSourceCodes; an unknown code shows as the first item.
int MasterSection::ItemOfSource(int code) {
    for (std::size_t i = 0; i < kSourceCodes.size(); ++i) {
        if (kSourceCodes[i] == code) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void MasterSection::ShowVolume(int volume) {
    // The clamped value goes to both the spin and the fader; the device image keeps whatever value
    // it was given.
    const int shown = ControlValues::Clamp(volume, 0, kMasterVolumeMax);
    spin_->SetValue(shown);
    fader_->SetPosition(shown);
}

void MasterSection::ShowMasterOn() {
    on_->setChecked(MasterByte(SystemArea::kMasterOn) != 0);
}

void MasterSection::ShowSource() {
    source_->SetCurSel(ItemOfSource(MasterByte(SystemArea::kMasterSource)));
}

void MasterSection::Refresh() {
    ShowMasterOn();
    ShowVolume(TheDeviceImage().MasterVolume());
    gate_->SetCurSel(ControlValues::Clamp(MasterByte(SystemArea::kMasterGate), 0, kGateLevels - 1));
    // A stored source past kSourceCodeMax is written back as kSourceCodeMax before it is shown.
    if (MasterByte(SystemArea::kMasterSource) > kSourceCodeMax) {
        SetMasterByte(SystemArea::kMasterSource, kSourceCodeMax);
    }
    ShowSource();
}

void MasterSection::StoreMasterOn(int on) {
    SetMasterByte(SystemArea::kMasterOn, on);
    // Keeps the button in step with the stored switch, which volume edits also turn on.
    on_->setChecked(on != 0);
}

void MasterSection::OnVolumeEntry(int p) {
    // The fader follows the typed volume at once. An unchanged volume stops here, and nothing is
    // queued.
    fader_->SetPosition(p);
    if (p == TheDeviceImage().MasterVolume()) {
        return;
    }
    TheDeviceImage().ResetPollHoldOff();
    TheDeviceImage().SetMasterVolume(p);
    // A new volume means the user wants to hear it: the switch the command carries says so too.
    StoreMasterOn(1);
    view_.QueueGlobalCommand(kSysMaster, 0);
}

void MasterSection::OnFader(int position) {
    TheDeviceImage().ResetPollHoldOff();
    // Clamped, so a position outside the range is stored and shown at its nearest end.
    const int p = ControlValues::Clamp(position, 0, kMasterVolumeMax);
    spin_->SetValue(p);
    if (p != TheDeviceImage().MasterVolume()) {
        TheDeviceImage().SetMasterVolume(p);
        StoreMasterOn(1);
        // Unlike the entry, the fader queues no command; it marks the master volume as pending in
        // the program.
        view_.Program().SetMasterVolumePending(1);
    }
    // Every report, changed or not, ends with the focus on the entry.
    entry_->setFocus(Qt::OtherFocusReason);
}

void MasterSection::OnMasterOnClicked() {
    // The button has toggled itself already: its new state is the new switch. A status poll
    // answered before the unit has it would take it back: the unit's reports wait a while.
    TheDeviceImage().ResetPollHoldOff();
    StoreMasterOn(on_->isChecked() ? 1 : 0);
    view_.QueueGlobalCommand(kSysMaster, 0);
}

void MasterSection::StoreSource(int code, int reported) {
    ModelLock lock(ModelMutex());
    System().master[SystemArea::kMasterSource] = static_cast<std::uint8_t>(code);
    // What the status poll compares against: the unit's own report, so it is not reported again.
    System().inputSource = static_cast<std::uint8_t>(reported);
}

void MasterSection::OnSourceChosen(int item) {
    // An item outside kSourceCodes, such as -1, is ignored.
    if (item < 0 || item >= static_cast<int>(kSourceCodes.size())) {
        return;
    }
    const int code = kSourceCodes[static_cast<std::size_t>(item)];
    TheDeviceImage().ResetPollHoldOff();
    // Stores the same code in both places, so the stored source and the copy the poll compares
    // against agree.
    StoreSource(code, code);
    view_.QueueGlobalCommand(kSysMaster, 0);
}

void MasterSection::OnGateChosen(int item) {
    // The gate is stored as its item index, with no code table as the source has.
    if (item < 0 || item >= kGateLevels) {
        return;
    }
    SetMasterByte(SystemArea::kMasterGate, item);
    view_.QueueGlobalCommand(kSysMaster, 0);
}

void MasterSection::OnUnitSource(int code) {
    // The shown source is capped at kSourceCodeMax, while the unit's raw code goes unchanged to
    // the copy the poll compares against.
    StoreSource(std::min(code, kSourceCodeMax), code);
    ShowSource();
}

void MasterSection::OnUnitVolume(int volume) {
    // Stored unclamped; only ShowVolume clamps what is displayed.
    TheDeviceImage().SetMasterVolume(volume);
    ShowVolume(volume);
}

void MasterSection::OnUnitMasterOn(int on) {
    // A unit report resets no hold-off and queues no command.
    SetMasterByte(SystemArea::kMasterOn, on);
    ShowMasterOn();
}
