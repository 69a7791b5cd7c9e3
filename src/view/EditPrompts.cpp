/*
 * Asks the user, through modal choice dialogs, before work in the edit session could be lost.
 * MayDiscard guards unsaved changes and AtConnect guards edits the unit has not received; each
 * returns at once without a dialog when nothing differs.
 */
#include "view/EditPrompts.h"

#include <QStringList>

#include "model/DataDefine.h"
#include "platform/Dialogs.h"
#include "view/EditSession.h"
#include "view/TuningFileActions.h"
#include "view/ZT350View.h"

namespace {

const BiText kUnsaved{"The changes to this tuning are not saved.", "此调音的更改尚未保存。"};
const BiText kSave{"Save…", "保存…"};
const BiText kDiscard{"Discard", "放弃"};
const BiText kCancel{"Cancel", "取消"};

const BiText kUnsent{"The program holds changes that the unit has not received.",
                     "程序中有设备尚未收到的更改。"};
const BiText kSend{"Send this tuning to the unit", "将此调音发送到设备"};
const BiText kRead{"Read the unit's tuning (your changes are discarded)",
                   "读取设备的调音（您的更改将被放弃）"};
const BiText kSaveFirst{"Save my changes first…", "先保存我的更改…"};

// Takes the text in the current language.
QString Q(const BiText& text) {
    const std::string_view words = text.Current();
    return QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
}

}  // namespace

bool EditPrompts::MayDiscard(CZT350View& view, EditSession& edits) {
    if (!edits.Unsaved()) {
        return true;
    }
    enum { kChoiceSave, kChoiceDiscard, kChoiceCancel };
    // Any result other than Save or Discard, Cancel included, returns false so the caller stops.
    switch (Dialogs::Choose(view.window(), Q(kUnsaved), {Q(kSave), Q(kDiscard), Q(kCancel)}, kChoiceCancel)) {
        case kChoiceSave:
            // The caller goes on only if the save reports success.
            return view.Files().SaveProgramFile();  // a cancelled save dialog keeps the work too
        case kChoiceDiscard:
            return true;
        default:
            return false;
    }
}

SessionFrontEnd::ConnectChoice EditPrompts::AtConnect(CZT350View& view, EditSession& edits) {
    using Choice = SessionFrontEnd::ConnectChoice;
    if (!edits.UnsentEdits()) {
        return Choice::kReadUnit;
    }
    enum { kChoiceSend, kChoiceRead, kChoiceSaveFirst };
    for (;;) {
        // Any result outside the three choices ends in disconnecting.
        switch (Dialogs::Choose(view.window(), Q(kUnsent), {Q(kSend), Q(kRead), Q(kSaveFirst)}, -1)) {
            case kChoiceSend:
                return Choice::kSendProgram;
            case kChoiceRead:
                return Choice::kReadUnit;
            case kChoiceSaveFirst:
                // The save's result is ignored: saving never gives the unit the edits, so the
                // question is always asked again.
                view.Files().SaveProgramFile();
                break;  // and ask again
            default:
                return Choice::kDisconnect;
        }
    }
}
