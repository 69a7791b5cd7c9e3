#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/ProgressBar.h"
#include "link/SessionFrontEnd.h"

// The session's front end in a terminal: message boxes are remembered for the command to report,
// questions get the answers the command line gave, file dialogs the file it named, and the
// transfer window and the update dialog's bar become progress bars on stderr.
class CliFrontEnd final : public SessionFrontEnd {
public:
    CliFrontEnd(std::ostream& err, bool terminal, bool quiet);

    // What the command line answers.
    void SetFile(std::optional<std::string> file) { m_file = std::move(file); }
    void SetSlotName(std::optional<std::string> name) { m_slotName = std::move(name); }
    void SetConfirmation(bool yes) { m_confirm = yes; }
    // Tells a transfer that ended (the link still up) from one cut short.
    void SetConnectedProbe(std::function<bool()> connected) { m_connected = std::move(connected); }
    // The label of the next transfer's progress bar; empty: the transfer shows none.
    void SetActivity(std::string label) { m_activity = std::move(label); }

    // Texts shown since the start; the command decides what to report.
    const std::vector<SessionText>& Shown() const { return m_shown; }
    int Hides() const { return m_hides; }
    ProgressBar& Progress() { return m_bar; }

    void ShowMessage(SessionText text) override;
    bool AskOkCancel(SessionText text) override;
    bool AskYesNo(SessionText text) override;
    std::optional<std::string> ChooseFile(FileDialog dialog) override;
    std::optional<std::string> AskSlotName(int slot, const std::string& prefill) override;

    void ShowBusy(int mode) override;
    void HideBusy() override;
    void SetTransferRange(int maximum) override { m_transferMaximum = maximum; }
    void SetTransferPosition(int position) override { m_bar.Update(position); }

    void ShowUpgradeStatus(std::string_view text) override;
    void SetUpgradeRange(int maximum) override;
    void SetUpgradeProgress(int position) override { m_bar.Update(position); }

private:
    std::ostream& m_err;
    ProgressBar m_bar;
    std::optional<std::string> m_file;
    std::optional<std::string> m_slotName;
    bool m_confirm = false;
    std::string m_activity = "transfer";
    std::vector<SessionText> m_shown;
    int m_hides = 0;
    int m_transferMaximum = 0;
    std::string m_status;
    std::function<bool()> m_connected;
    bool m_transferBar = false;  // the bar shows a transfer, not a firmware update
};
