/*
 * Drives a firmware update from the dialog. It loads the chosen file into FirmwareFile, copies the
 * result into the session's link flags, closes an existing link, polls for the HID device and
 * starts the link with the upgrade flag set. From then on the link worker pulls packets through
 * the provider registered in the constructor, which forwards to the BlockSender. While the upgrade
 * flag is set, the choose-file, close and factory-reset commands are refused with a message.
 */
#include "firmware/FirmwareUpdate.h"

#include <filesystem>

#include "firmware/UpdateSettings.h"
#include "link/ConnectionSession.h"
#include "link/LinkTiming.h"
#include "link/SessionFrontEnd.h"
#include "model/CommandFrame.h"
#include "model/DeviceImage.h"

using namespace link_timing;

namespace {

// Where the file dialog starts: the DataFile folder of the current folder.
std::string CurrentPathPattern() {
    // An error from current_path leaves the folder empty, which gives a relative pattern under
    // DataFile.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return (folder / "DataFile" / "*.bin").string();
}

}  // namespace

// file_ is declared before sender_, so the reference sender_ takes is to a member that is already
// built.
FirmwareUpdate::FirmwareUpdate(ConnectionSession& session, UpdateSettings& settings)
    : session_(session), settings_(settings), sender_(file_, session.Command()) {
    session_.SetBlockProvider([this] { QueueNextBlocks(); });
}

FirmwareUpdate::~FirmwareUpdate() {
    // Cleared on destruction, so the session no longer holds a callback into this object.
    session_.SetBlockProvider({});
}

bool FirmwareUpdate::Updating() const {
    return const_cast<ConnectionSession&>(session_).Flags().upgrade.load();
}

// ---------------------------------------------------------------------------------------------
// The update file
// ---------------------------------------------------------------------------------------------

void FirmwareUpdate::LoadSettings() {
    if (!settings_.Exists()) {
        pathPattern_ = CurrentPathPattern();
        // path_ is written as it stands, which is empty unless it was set before this call.
        settings_.Write(UpdateSettings::kName, path_);
        settings_.Write(UpdateSettings::kPath, pathPattern_);
        return;
    }
    path_ = settings_.Read(UpdateSettings::kName);
    pathPattern_ = settings_.Read(UpdateSettings::kPath);
}

bool FirmwareUpdate::ChooseUpdateFile() {
    const std::optional<std::string> chosen = session_.FrontEnd().ChooseFile(FileDialog::kOpenUpdate);
    if (!chosen) {
        return false;
    }
    path_ = *chosen;
    pathPattern_ = CurrentPathPattern();
    settings_.Write(UpdateSettings::kName, path_);
    settings_.Write(UpdateSettings::kPath, pathPattern_);
    return true;
}

bool FirmwareUpdate::LoadUpdateFile() {
    SessionFrontEnd& frontEnd = session_.FrontEnd();
    const FirmwareFile::LoadResult result = file_.Load(path_);
    LinkFlags& flags = session_.Flags();
    // Every result but kCannotOpen clears the three flags, so a refused type or an empty file also
    // drops an earlier loaded state.
    if (result != FirmwareFile::LoadResult::kCannotOpen) {
        flags.mainUnitLoaded.store(false);
        flags.upgradeFinished.store(false);
        flags.upgradeFailed.store(false);
    }
    switch (result) {
        case FirmwareFile::LoadResult::kLoaded:
            break;
        // The path is kept here so the user can see and correct it; every other refusal clears it.
        case FirmwareFile::LoadResult::kWrongType:
            frontEnd.ShowMessage(SessionText::kUpgradeFileType);
            return false;
        case FirmwareFile::LoadResult::kNotAFile:
            frontEnd.ShowMessage(SessionText::kFirmwareNotAFile);
            path_.clear();
            return false;
        case FirmwareFile::LoadResult::kTooLarge:
            frontEnd.ShowMessage(SessionText::kFirmwareTooLarge);
            path_.clear();
            return false;
        case FirmwareFile::LoadResult::kCannotOpen:
        case FirmwareFile::LoadResult::kEmpty:
            // An empty file has nothing to send: refused before anything goes to the unit.
            frontEnd.ShowMessage(SessionText::kHexFileError);
            path_.clear();
            return false;
    }
    if (file_.LoadedKind() == FirmwareFile::Kind::kController) {
        frontEnd.ShowMessage(SessionText::kControllerWarning);
    }
    // True only for a .mva file, since Load resets the state before filling one array.
    flags.mainUnitLoaded.store(file_.MainUnitLoaded());
    return true;
}

// ---------------------------------------------------------------------------------------------
// The dialog
// ---------------------------------------------------------------------------------------------

bool FirmwareUpdate::RefuseWhileUpdating() {
    if (!Updating()) {
        return false;
    }
    session_.FrontEnd().ShowMessage(SessionText::kDontCloseUpdate);
    return true;
}

void FirmwareUpdate::OnChooseFile() {
    if (RefuseWhileUpdating()) {
        return;
    }
    ChooseUpdateFile();
    session_.FrontEnd().ShowUpdatePath(path_);
}

bool FirmwareUpdate::OnCloseRequest() {
    return !RefuseWhileUpdating();
}

void FirmwareUpdate::OnDialogClosed() {
    session_.Flags().upgrade.store(false);
}

bool FirmwareUpdate::OnStartUpdate(const std::string& pathField) {
    if (Updating()) {
        return false;
    }
    path_ = pathField;
    session_.SetTransportMode(0);
    const bool wasConnected = session_.Connected();
    // wasConnected is read before loading, so a failed load leaves the connection as it was and
    // puts the path, possibly cleared, back into the field.
    if (!LoadUpdateFile()) {
        session_.FrontEnd().ShowUpdatePath(path_);
        return false;
    }
    // The running link is stopped and the USB link closed before BeginUpdate searches for the HID
    // device again.
    if (wasConnected) {
        session_.StopLink();
        session_.CloseUsbLink();
    }
    session_.SetTransportMode(0);
    if (!BeginUpdate()) {
        return false;
    }
    session_.Command().SetUpgradeProgress(0);
    session_.FrontEnd().SetUpgradeRange(file_.ProgressSteps());
    session_.FrontEnd().SetUpgradeProgress(0);
    return true;
}

bool FirmwareUpdate::BeginUpdate() {
    Clock& clock = session_.GetClock();
    if (!session_.FindHidDevice()) {
        const Clock::Duration start = clock.Now();
        for (;;) {
            // Polls until kDeviceSearchTimeout has passed since the first failed search, sleeping
            // kDeviceSearchPause between tries and updating the status text each time.
            if (clock.Now() - start > kDeviceSearchTimeout) {
                session_.Flags().upgrade.store(false);
                session_.ShowConnectFailure();
                session_.Command().Clear();
                return false;
            }
            if (session_.FindHidDevice()) {
                break;
            }
            clock.Sleep(kDeviceSearchPause);
            session_.FrontEnd().ShowUpgradeStatus(SessionTextOf(SessionText::kSearchingDevice).Current());
        }
    }
    // The queue is cleared and the upgrade flag raised before StartLink, so the link starts with
    // no stale packets and with the flag already set.
    session_.Command().Clear();
    session_.Flags().upgrade.store(true);
    session_.StartLink();
    return true;
}

void FirmwareUpdate::QueueNextBlocks() {
    sender_.QueueNextBlocks();
}

bool FirmwareUpdate::OnFactoryReset() {
    if (RefuseWhileUpdating()) {
        return false;
    }
    SessionFrontEnd& frontEnd = session_.FrontEnd();
    if (!frontEnd.AskYesNo(SessionText::kFactoryResetQuestion)) {
        return false;
    }
    // When the unit is not connected, only the message is shown, yet true is still returned so the
    // dialog closes.
    if (session_.Connected()) {
        session_.Command().Push(BuildSystemWrite(kSysFactoryReset, 0));
    } else {
        frontEnd.ShowMessage(SessionText::kDeviceNotConnected);
    }
    return true;
}
