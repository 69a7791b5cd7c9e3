#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/SessionIds.h"
#include "link/SessionTexts.h"
#include "model/TuningFileCheck.h"

// What the connection session needs from the window or terminal in front of it. The GUI view and
// dsptool each implement it; the session calls it on the user-interface thread only.
//
// Message boxes and dialogs are modal: they return once the user has answered. Texts are given as
// ids; show SessionTextOf(id).Current() at the moment of showing, and nothing when it is empty.
class SessionFrontEnd {
public:
    virtual ~SessionFrontEnd() = default;

    // Message boxes.
    virtual void ShowMessage(SessionText text) = 0;
    // A failure notice with the system's reason for it (empty when none is known), which the
    // window shows as a second line. By default the notice alone.
    virtual void ShowFailure(SessionText text, std::string_view /*detail*/) { ShowMessage(text); }
    virtual bool AskOkCancel(SessionText text) = 0;  // true on OK
    virtual bool AskYesNo(SessionText text) = 0;     // true on Yes
    // Before a tuning file is loaded and sent: its values the unit cannot hold; true sends it all
    // the same. Not answered: nothing is loaded or sent.
    virtual bool AskSendOutOfRange(const std::vector<OutOfRangeField>& /*fields*/) { return false; }

    // A file dialog with the filter of its kind; nothing on cancel. Save dialogs accept new names
    // and ask before overwriting.
    virtual std::optional<std::string> ChooseFile(FileDialog dialog) = 0;
    // The slot-name dialog, prefilled; nothing on cancel.
    virtual std::optional<std::string> AskSlotName(int slot, const std::string& prefill) = 0;

    // The Connect button's picture.
    virtual void ShowConnectState(bool /*connected*/) {}

    // The transfer window: shown with the view or the whole main frame disabled until HideBusy;
    // its bar runs 0..maximum.
    virtual void ShowBusy(BusyMode /*mode*/) {}
    virtual void HideBusy() {}
    virtual void SetTransferRange(int /*maximum*/) {}
    virtual void SetTransferPosition(int /*position*/) {}
    // The main view's own progress bar, 0..maximum at position 0.
    virtual void SetViewProgressRange(int /*maximum*/) {}

    // Refreshes of the view and its dialogs.
    virtual void RefreshAll() {}        // every panel from the program record
    virtual void RefreshSlotNames() {}  // the open sound-effect load or save dialog
    virtual void ShowProgramName() {}   // program-name field and caption, from the live name
    virtual void SetSlotLabel(int /*slot*/, const std::string& /*label*/) {}
    virtual void ShowFileTitle(const std::string& /*title*/) {}
    virtual void LimitInputSource(int /*highest*/) {}
    // What the unit's status poll reported differently from what the view shows.
    virtual void ShowUnitSource(int /*code*/) {}
    virtual void ShowUnitVolume(int /*volume*/) {}
    virtual void ShowUnitMasterOn(int /*on*/) {}
    // Records for the panels arrived: the panel settings, an effect record above 20.
    virtual void OnPanelSettings() {}
    virtual void OnEffectRecord(int /*record*/) {}

    // At connect, once the unit is identified: read the unit's tuning into the program, as a
    // connect always does, send the program's tuning to the unit instead, or leave the unit alone
    // and disconnect. A window that holds edits the unit has not received asks the user;
    // everything else reads.
    enum class ConnectChoice { kReadUnit, kSendProgram, kDisconnect };
    virtual ConnectChoice ChooseAtConnect() { return ConnectChoice::kReadUnit; }
    // The program record has just been loaded from the unit: the read-back at connect (slot 0) or
    // a recalled slot.
    virtual void ProgramReadFromUnit(int /*slot*/) {}

    // The firmware update dialog.
    virtual void ShowUpgradeStatus(std::string_view /*text*/) {}
    virtual void SetUpgradeRange(int /*maximum*/) {}
    virtual void SetUpgradeProgress(int /*position*/) {}
    virtual void ShowUpdatePath(const std::string& /*path*/) {}
};
