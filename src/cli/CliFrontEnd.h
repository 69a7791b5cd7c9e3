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
    void SetFile(std::optional<std::string> file) { file_ = std::move(file); }
    void SetSlotName(std::optional<std::string> name) { slotName_ = std::move(name); }
    void SetConfirmation(bool yes) { confirm_ = yes; }
    // The answer to sending a file with values out of the unit's ranges (--force).
    void SetSendOutOfRange(bool send) { sendOutOfRange_ = send; }
    // Tells a transfer that ended (the link still up) from one cut short.
    void SetConnectedProbe(std::function<bool()> connected) { connected_ = std::move(connected); }
    // The label of the next transfer's progress bar; empty: the transfer shows none.
    void SetActivity(std::string label) { activity_ = std::move(label); }

    // Texts shown since the start; the command decides what to report.
    const std::vector<SessionText>& Shown() const { return shown_; }
    int Hides() const { return hides_; }
    ProgressBar& Progress() { return bar_; }
    // A transfer cut short: its bar ends where it stood, and the end of the sequence that follows
    // does not fill it up.
    void CutTransferShort() {
        transferBar_ = false;
        bar_.Stop();
    }

    void ShowMessage(SessionText text) override;
    void ShowFailure(SessionText text, std::string_view detail) override;
    bool AskOkCancel(SessionText text) override;
    bool AskYesNo(SessionText text) override;
    bool AskSendOutOfRange(const std::vector<OutOfRangeField>& /*fields*/) override {
        return sendOutOfRange_;
    }
    std::optional<std::string> ChooseFile(FileDialog dialog) override;
    std::optional<std::string> AskSlotName(int slot, const std::string& prefill) override;

    void ShowBusy(BusyMode mode) override;
    void HideBusy() override;
    void SetTransferRange(int maximum) override { transferMaximum_ = maximum; }
    void SetTransferPosition(int position) override { bar_.Update(position); }

    void ShowUpgradeStatus(std::string_view text) override;
    void SetUpgradeRange(int maximum) override;
    void SetUpgradeProgress(int position) override { bar_.Update(position); }

private:
    std::ostream& err_;
    ProgressBar bar_;
    std::optional<std::string> file_;
    std::optional<std::string> slotName_;
    bool confirm_ = false;
    bool sendOutOfRange_ = false;
    std::string activity_ = "transfer";
    std::vector<SessionText> shown_;
    int hides_ = 0;
    int transferMaximum_ = 0;
    std::string status_;
    std::function<bool()> connected_;
    bool transferBar_ = false;  // the bar shows a transfer, not a firmware update
};
