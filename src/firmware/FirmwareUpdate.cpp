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
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return (folder / "DataFile" / "*.bin").string();
}

}  // namespace

FirmwareUpdate::FirmwareUpdate(ConnectionSession& session, UpdateSettings& settings)
    : m_session(session), m_settings(settings), m_sender(m_file, session.Command()) {
    m_session.SetBlockProvider([this] { QueueNextBlocks(); });
}

FirmwareUpdate::~FirmwareUpdate() {
    m_session.SetBlockProvider({});
}

bool FirmwareUpdate::Updating() const {
    return const_cast<ConnectionSession&>(m_session).Flags().upgrade.load() != 0;
}

// ---------------------------------------------------------------------------------------------
// The update file
// ---------------------------------------------------------------------------------------------

void FirmwareUpdate::LoadSettings() {
    if (!m_settings.Exists()) {
        m_pathPattern = CurrentPathPattern();
        m_settings.Write(UpdateSettings::kName, m_path);
        m_settings.Write(UpdateSettings::kPath, m_pathPattern);
        return;
    }
    m_path = m_settings.Read(UpdateSettings::kName);
    m_pathPattern = m_settings.Read(UpdateSettings::kPath);
}

bool FirmwareUpdate::ChooseUpdateFile() {
    const std::optional<std::string> chosen = m_session.FrontEnd().ChooseFile(FileDialog::kOpenUpdate);
    if (!chosen) {
        return false;
    }
    m_path = *chosen;
    m_pathPattern = CurrentPathPattern();
    m_settings.Write(UpdateSettings::kName, m_path);
    m_settings.Write(UpdateSettings::kPath, m_pathPattern);
    return true;
}

bool FirmwareUpdate::LoadUpdateFile() {
    SessionFrontEnd& frontEnd = m_session.FrontEnd();
    const FirmwareFile::LoadResult result = m_file.Load(m_path);
    LinkFlags& flags = m_session.Flags();
    if (result != FirmwareFile::LoadResult::kCannotOpen) {
        flags.mainUnitLoaded.store(0);
        flags.upgradeFinished.store(0);
        flags.upgradeFailed.store(0);
    }
    switch (result) {
        case FirmwareFile::LoadResult::kLoaded:
            break;
        case FirmwareFile::LoadResult::kWrongType:
            frontEnd.ShowMessage(SessionText::kUpgradeFileType);
            return false;
        case FirmwareFile::LoadResult::kCannotOpen:
        case FirmwareFile::LoadResult::kEmpty:
            // An empty file has nothing to send: refused before anything goes to the unit.
            frontEnd.ShowMessage(SessionText::kHexFileError);
            m_path.clear();
            return false;
    }
    if (m_file.LoadedKind() == FirmwareFile::Kind::kController) {
        frontEnd.ShowMessage(SessionText::kControllerWarning);
    }
    flags.mainUnitLoaded.store(m_file.MainUnitLoaded() ? 1 : 0);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The dialog
// ---------------------------------------------------------------------------------------------

bool FirmwareUpdate::RefuseWhileUpdating() {
    if (!Updating()) {
        return false;
    }
    m_session.FrontEnd().ShowMessage(SessionText::kDontCloseUpdate);
    return true;
}

void FirmwareUpdate::OnChooseFile() {
    if (RefuseWhileUpdating()) {
        return;
    }
    ChooseUpdateFile();
    m_session.FrontEnd().ShowUpdatePath(m_path);
}

bool FirmwareUpdate::OnCloseRequest() {
    return !RefuseWhileUpdating();
}

void FirmwareUpdate::OnDialogClosed() {
    m_session.Flags().upgrade.store(0);
}

bool FirmwareUpdate::OnStartUpdate(const std::string& pathField) {
    if (Updating()) {
        return false;
    }
    m_path = pathField;
    m_session.SetTransportMode(0);
    const bool wasConnected = m_session.Connected();
    if (!LoadUpdateFile()) {
        m_session.FrontEnd().ShowUpdatePath(m_path);
        return false;
    }
    if (wasConnected) {
        m_session.StopLink();
        m_session.CloseUsbLink();
    }
    m_session.SetTransportMode(0);
    if (!BeginUpdate()) {
        return false;
    }
    m_session.Command().SetUpgradeProgress(0);
    m_session.FrontEnd().SetUpgradeRange(m_file.ProgressSteps());
    m_session.FrontEnd().SetUpgradeProgress(0);
    return true;
}

bool FirmwareUpdate::BeginUpdate() {
    Clock& clock = m_session.GetClock();
    if (!m_session.FindHidDevice()) {
        const Clock::Duration start = clock.Now();
        for (;;) {
            if (clock.Now() - start > kDeviceSearchTimeout) {
                m_session.Flags().upgrade.store(0);
                m_session.ShowConnectFailure();
                m_session.Command().Clear();
                return false;
            }
            if (m_session.FindHidDevice()) {
                break;
            }
            clock.Sleep(kDeviceSearchPause);
            m_session.FrontEnd().ShowUpgradeStatus(SessionTextOf(SessionText::kSearchingDevice).Current());
        }
    }
    m_session.Command().Clear();
    m_session.Flags().upgrade.store(1);
    m_session.StartLink();
    return true;
}

void FirmwareUpdate::QueueNextBlocks() {
    m_sender.QueueNextBlocks();
}

bool FirmwareUpdate::OnFactoryReset() {
    if (RefuseWhileUpdating()) {
        return false;
    }
    SessionFrontEnd& frontEnd = m_session.FrontEnd();
    if (!frontEnd.AskYesNo(SessionText::kFactoryResetQuestion)) {
        return false;
    }
    if (m_session.Connected()) {
        m_session.Command().Push(BuildSystemWrite(kSysFactoryReset, 0));
    } else {
        frontEnd.ShowMessage(SessionText::kDeviceNotConnected);
    }
    return true;
}
