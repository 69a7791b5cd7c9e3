/*
 * Save variant of the slot dialog, with two checkable option buttons that act as a radio pair and
 * decide what the file button writes. A slot click and the slot menu's Save both store to the slot
 * without kCopyFirst. With the all-slots option checked, the file button writes the all-slots file
 * through the transfers; otherwise the view saves the program file.
 */
#include "view/SourceSaveDlg.h"

#include "controls/ControlIds.h"
#include "controls/XPButton.h"
#include "link/SlotTransfers.h"
#include "skin/SkinIds.h"
#include "view/FaceSkin.h"
#include "view/TuningFileActions.h"
#include "view/ViewIds.h"
#include "view/ZT350View.h"

namespace {

constexpr bool kCopyFirst = true;

}  // namespace

SourceSaveDlg::SourceSaveDlg(CZT350View& view, DialogCommands& commands)
    : SourceSlotDlg(view, commands,
                    {DialogSurface::SlotSave, IDB_SLOT_SAVE_EN, IDB_SLOT_SAVE_ZH, TextId::TitleSlotSave,
                     kSaveSlotButtonFirst, kIdSlotSaveFile, IDB_SLOT_SAVE_FILE, kSoundEffectSave}) {
    // Both options are built the same way from a tuple of member pointer, button id and layout
    // place, and each button is stored through its member pointer.
    for (auto [option, id, slot] :
         {std::tuple{&program_, kIdSlotOptionProgram, DialogSlot::SlotOptionProgram},
          std::tuple{&allSlots_, kIdSlotOptionAllSlots, DialogSlot::SlotOptionAllSlots}}) {
        auto* button = new XPButton(id, this);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->move(DialogLayout::Rect(slot).topLeft());
        connect(button, &XPButton::clicked, this, [this, button] { Choose(button); });
        *option = button;
    }
    // Choose dereferences both buttons and RetextOwn skins both, so neither call can come before
    // the loop. The program option starts chosen.
    Choose(program_);
    Retext();
}

void SourceSaveDlg::RetextOwn(int language) {
    FaceSkin::Apply(*program_, IDB_OPTION_PROGRAM, language);
    FaceSkin::Apply(*allSlots_, IDB_OPTION_ALL_SLOTS, language);
}

// The two options are a radio pair: the clicked one is checked, even when clicked again.
void SourceSaveDlg::Choose(XPButton* option) {
    program_->setChecked(option == program_);
    allSlots_->setChecked(option == allSlots_);
}

bool SourceSaveDlg::AllSlotsChosen() const {
    return allSlots_->isChecked();
}

void SourceSaveDlg::OnSlotClicked(int slot) {
    if (SlotTransfers* transfers = Transfers()) {
        transfers->SaveToSlot(slot, !kCopyFirst);
    }
}

void SourceSaveDlg::OnMenuSave(int slot) {
    // The slot menu's Save acts exactly like a slot click, unlike the load dialog, which passes
    // kCopyFirst.
    OnSlotClicked(slot);
}

void SourceSaveDlg::OnFileButton() {
    SlotTransfers* transfers = Transfers();
    // Without a session nothing is written at all, not even the program file, even though that
    // file does not go through the transfers.
    if (transfers == nullptr) {
        return;
    }
    if (AllSlotsChosen()) {
        transfers->SaveAllSlotsFile();
    } else {
        View().Files().SaveProgramFile();
    }
}
