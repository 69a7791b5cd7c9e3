#include "cli/CliFrontEnd.h"

CliFrontEnd::CliFrontEnd(std::ostream& err, bool terminal, bool quiet)
    : err_(err), bar_(err, terminal, quiet) {}

void CliFrontEnd::ShowMessage(SessionText text) {
    shown_.push_back(text);
    if (text == SessionText::kControllerWarning) {
        // A warning for the person at the unit, whatever else is asked of the output.
        err_ << SessionTextOf(text).Current() << '\n';
    }
}

void CliFrontEnd::ShowFailure(SessionText text, std::string_view detail) {
    // Claim news has its own words here: it is not the reason a later failure names.
    if (text == SessionText::kClaimNotRecorded) {
        // The command goes on, but the user must know that nothing keeps other copies off the unit.
        err_ << "dsptool: warning: the claim on the unit cannot be recorded, so other copies of the "
                "program are not kept off it ("
             << detail << ")\n";
        return;
    }
    ShowMessage(text);
}

bool CliFrontEnd::AskOkCancel(SessionText) {
    return confirm_;
}

bool CliFrontEnd::AskYesNo(SessionText) {
    return confirm_;
}

std::optional<std::string> CliFrontEnd::ChooseFile(FileDialog) {
    return file_;
}

std::optional<std::string> CliFrontEnd::AskSlotName(int, const std::string&) {
    return slotName_;
}

void CliFrontEnd::ShowBusy(BusyMode) {
    if (activity_.empty()) {
        return;
    }
    transferBar_ = true;
    bar_.Start(activity_, transferMaximum_);
}

void CliFrontEnd::HideBusy() {
    ++hides_;
    if (!transferBar_) {
        return;
    }
    transferBar_ = false;
    if (connected_ && connected_()) {
        bar_.Finish();
    } else {
        bar_.Stop();
    }
}

void CliFrontEnd::ShowUpgradeStatus(std::string_view text) {
    if (text != status_) {
        status_ = std::string(text);
        bar_.Note(text);
    }
}

void CliFrontEnd::SetUpgradeRange(int maximum) {
    transferBar_ = false;
    bar_.Start("firmware", maximum);
}
