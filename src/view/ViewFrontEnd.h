#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/SessionFrontEnd.h"

class CMsgBox;
class CZT350View;
class FontStatic;

// The window in front of the connection session: its messages and questions as dialogs, the
// transfer window's progress, the connect state, the program name and file title, the unit's
// reports to the master section, and what the open sound-effect and update dialogs are told.
// The view owns one; its session talks to it.
class ViewFrontEnd : public QObject, public SessionFrontEnd {
    Q_OBJECT

public:
    // The labels and the message box are the view's children, built where the view lays them out.
    ViewFrontEnd(CZT350View& view, FontStatic& programName, FontStatic& fileTitle, CMsgBox& msgBox);

    // The next open-file dialog is answered with this file instead of asking (a file named on the
    // command line or dropped on the window goes through the open command unchanged).
    void AnswerNextOpenDialog(std::optional<std::string> file) { nextOpenFile_ = std::move(file); }
    // The file the last file dialog chose; empty once forgotten or when none was chosen since.
    const QString& ChosenFile() const { return chosenPath_; }
    void ForgetChosenFile() { chosenPath_.clear(); }

    void ShowMessage(SessionText text) override;
    // The notice with the system's reason as a second line.
    void ShowFailure(SessionText text, std::string_view detail) override;
    bool AskOkCancel(SessionText text) override;
    bool AskYesNo(SessionText text) override;
    bool AskSendOutOfRange(const std::vector<OutOfRangeField>& fields) override;
    std::optional<std::string> ChooseFile(FileDialog dialog) override;
    std::optional<std::string> AskSlotName(int slot, const std::string& prefill) override;
    void ShowConnectState(bool connected) override;
    void ShowBusy(BusyMode mode) override;
    void HideBusy() override;
    void SetTransferRange(int maximum) override;
    void SetTransferPosition(int position) override;
    void RefreshAll() override;
    void RefreshSlotNames() override;
    void SetSlotLabel(int slot, const std::string& label) override;
    void ShowUpgradeStatus(std::string_view text) override;
    void SetUpgradeRange(int maximum) override;
    void SetUpgradeProgress(int position) override;
    void ShowUpdatePath(const std::string& path) override;
    void ShowProgramName() override;
    void ShowFileTitle(const std::string& title) override;
    void LimitInputSource(int highest) override;
    void ShowUnitSource(int code) override;
    void ShowUnitVolume(int volume) override;
    void ShowUnitMasterOn(int on) override;
    void OnPanelSettings() override;
    void OnEffectRecord(int record) override;
    ConnectChoice ChooseAtConnect() override;
    void ProgramReadFromUnit(int slot) override;

signals:
    // The connect state was shown; the view redraws its connect button.
    void connectStateShown(bool connected);
    // The transfer window was told to hide (also when it was hidden already).
    void busyHidden();

private:
    CZT350View& view_;
    FontStatic& programName_;
    FontStatic& fileTitle_;
    CMsgBox& msgBox_;
    QString chosenPath_;          // the file the last file dialog chose
    bool unitHadTuning_ = false;  // the connection read or sent the tuning
    std::optional<std::string> nextOpenFile_;
};
