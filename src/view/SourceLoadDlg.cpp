/*
 * Load variant of the slot dialog. It hands SourceSlotDlg its look: the load surface, the
 * pictures, the title, the first slot button id and the file button. A slot click recalls that
 * slot into the live settings, but only when online. The slot menu's Save stores with kCopyFirst,
 * and the file button opens a tuning file through the view.
 */
#include "view/SourceLoadDlg.h"

#include "controls/ControlIds.h"
#include "link/SlotTransfers.h"
#include "model/DataDefine.h"
#include "skin/SkinIds.h"
#include "view/TuningFileActions.h"
#include "view/ViewIds.h"
#include "view/ZT350View.h"

namespace {

// These named flags make the calls read as what they pass: RecallSlot's second argument and
// SaveToSlot's second argument.
constexpr bool kQuiet = true;
constexpr bool kCopyFirst = true;

}  // namespace

SourceLoadDlg::SourceLoadDlg(CZT350View& view, DialogCommands& commands)
    : SourceSlotDlg(view, commands,
                    {DialogSurface::SlotLoad, IDB_SLOT_LOAD_EN, IDB_SLOT_LOAD_ZH, TextId::TitleSlotLoad,
                     kLoadSlotButtonFirst, kIdSlotLoadFile, IDB_SLOT_OPEN_FILE, kSoundEffectLoad}) {
    // The base constructor sets no title, pictures or labels, so they are filled in here in the
    // current language.
    Retext();
}

void SourceLoadDlg::OnSlotClicked(int slot) {
    // Offline (disconnected, or a read-back still running) a click recalls nothing.
    if (g_nOnline.load() == 0) {
        return;
    }
    if (SlotTransfers* transfers = Transfers()) {
        // This passes false for RecallSlot's second argument, whereas the slot menu's Load passes
        // true.
        transfers->RecallSlot(slot, !kQuiet);
    }
}

void SourceLoadDlg::OnMenuSave(int slot) {
    if (SlotTransfers* transfers = Transfers()) {
        transfers->SaveToSlot(slot, kCopyFirst);
    }
}

void SourceLoadDlg::OnFileButton() {
    View().Files().OpenTuningFile();
}
