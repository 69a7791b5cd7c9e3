#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "link/SessionIds.h"
#include "link/SessionTexts.h"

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
    virtual bool AskOkCancel(SessionText text) = 0;  // true on OK
    virtual bool AskYesNo(SessionText text) = 0;     // true on Yes

    // A file dialog with the filter of its kind; nothing on cancel. Save dialogs accept new names
    // and ask before overwriting.
    virtual std::optional<std::string> ChooseFile(FileDialog dialog) = 0;
    // The slot-name dialog, prefilled; nothing on cancel.
    virtual std::optional<std::string> AskSlotName(int slot, const std::string& prefill) = 0;

    // The Connect button's picture (ConnectButtonBitmap gives the pair for the language).
    virtual void ShowConnectState(bool /*connected*/) {}

    // The transfer window: shown with the view (mode kBusyView) or the whole main frame
    // (kBusyMainFrame) disabled until HideBusy; its bar runs 0..maximum.
    virtual void ShowBusy(int /*mode*/) {}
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
    // Messages for the panels that the session does not handle itself: panel settings (1136),
    // effect records (1143, 1144) and the status poll's differences (1189..1191).
    virtual void OnViewMessage(unsigned /*message*/, std::uintptr_t /*wParam*/, std::intptr_t /*lParam*/) {}

    // The firmware update dialog.
    virtual void ShowUpgradeStatus(std::string_view /*text*/) {}
    virtual void SetUpgradeRange(int /*maximum*/) {}
    virtual void SetUpgradeProgress(int /*position*/) {}
    virtual void ShowUpdatePath(const std::string& /*path*/) {}
};
