#include "cli/CliFrontEnd.h"

CliFrontEnd::CliFrontEnd(std::ostream& err, bool terminal, bool quiet)
    : m_err(err), m_bar(err, terminal, quiet) {}

void CliFrontEnd::ShowMessage(SessionText text) {
    m_shown.push_back(text);
    if (text == SessionText::kControllerWarning) {
        // A warning for the person at the unit, whatever else is asked of the output.
        m_err << SessionTextOf(text).Current() << '\n';
    }
}

bool CliFrontEnd::AskOkCancel(SessionText) {
    return m_confirm;
}

bool CliFrontEnd::AskYesNo(SessionText) {
    return m_confirm;
}

std::optional<std::string> CliFrontEnd::ChooseFile(FileDialog) {
    return m_file;
}

std::optional<std::string> CliFrontEnd::AskSlotName(int, const std::string&) {
    return m_slotName;
}

void CliFrontEnd::ShowBusy(int) {
    if (m_activity.empty()) {
        return;
    }
    m_transferBar = true;
    m_bar.Start(m_activity, m_transferMaximum);
}

void CliFrontEnd::HideBusy() {
    ++m_hides;
    if (!m_transferBar) {
        return;
    }
    m_transferBar = false;
    if (m_connected && m_connected()) {
        m_bar.Finish();
    } else {
        m_bar.Stop();
    }
}

void CliFrontEnd::ShowUpgradeStatus(std::string_view text) {
    if (text != m_status) {
        m_status = std::string(text);
        m_bar.Note(text);
    }
}

void CliFrontEnd::SetUpgradeRange(int maximum) {
    m_transferBar = false;
    m_bar.Start("firmware", maximum);
}
