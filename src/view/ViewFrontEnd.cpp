/*
 * Implements the session's front end by turning each session request into Qt dialogs, label text,
 * transfer-window calls or edits of the device image. Message text comes from Words, and a
 * SessionText with no words shows nothing. File dialogs record their pick in chosenPath_, and a
 * path queued in nextOpenFile_ answers one open-tuning dialog without asking. unitHadTuning_ is
 * set once the tuning was read from or sent to the unit; on a disconnect it makes the edit session
 * mark the edits synced, and then it is cleared. ShowProgramName and LimitInputSource hold the
 * model lock in an inner scope, so it is released before any widget is updated.
 */
#include "view/ViewFrontEnd.h"

#include <QDialog>
#include <QStringList>
#include <algorithm>
#include <utility>

#include "controls/FontStatic.h"
#include "controls/MsgBox.h"
#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/ModelMutex.h"
#include "model/UnitName.h"
#include "platform/Dialogs.h"
#include "skin/TextTable.h"
#include "view/DialogCommands.h"
#include "view/DisplayDlg.h"
#include "view/EditBar.h"
#include "view/EditPrompts.h"
#include "view/EditSession.h"
#include "view/InputSourceNameDlg.h"
#include "view/MasterSection.h"
#include "view/ZT350View.h"

namespace {

// Highest preset index OnPanelSettings leaves in the system area; a larger stored index is lowered
// to this value.
constexpr int kPresetIndexMax = 3;

// Takes the string SessionTextOf(text).Current() gives and converts it from UTF-8 with its
// explicit length, so the view need not end in a NUL.
QString Words(SessionText text) {
    const std::string_view words = SessionTextOf(text).Current();
    return QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
}

// "Program (*.dsps)|*.dsps||" as Qt writes it: "*.dsps (*.dsps)".
QString QtFilter(std::string_view filter) {
    // parts[0] is the description and parts[1] the patterns; with fewer than two parts the result
    // is empty. Semicolons become spaces because Qt separates patterns by whitespace, so
    // "Tuning|*.dsps;*.dspa" gives "Tuning (*.dsps *.dspa)".
    const QStringList parts =
        QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())).split('|');
    if (parts.size() < 2) {
        return {};
    }
    QString patterns = parts[1];
    patterns.replace(';', ' ');
    return QStringLiteral("%1 (%2)").arg(parts[0], patterns);
}

// Default suffix handed to Dialogs::SaveFile; only the program and all-slots save dialogs have
// one, and every other dialog gets an empty string.
QString DefaultSuffix(FileDialog dialog) {
    switch (dialog) {
        case FileDialog::kSaveProgram:
            return QStringLiteral("dsps");
        case FileDialog::kSaveAllSlots:
            return QStringLiteral("dspa");
        default:
            return {};
    }
}

}  // namespace

// The QObject parent is the view, so the front end is deleted with it; the labels and message box
// are only referenced.
ViewFrontEnd::ViewFrontEnd(CZT350View& view, FontStatic& programName, FontStatic& fileTitle, CMsgBox& msgBox)
    : QObject(&view), view_(view), programName_(programName), fileTitle_(fileTitle), msgBox_(msgBox) {}

// ---------------------------------------------------------------------------------------------
// Messages and questions
// ---------------------------------------------------------------------------------------------

void ViewFrontEnd::ShowMessage(SessionText text) {
    // A message is a failure with an empty detail, so it never gets a second line.
    ShowFailure(text, {});
}

void ViewFrontEnd::ShowFailure(SessionText text, std::string_view detail) {
    QString message = Words(text);
    if (message.isEmpty()) {
        return;
    }
    if (!detail.empty()) {
        message +=
            QLatin1Char('\n') + QString::fromUtf8(detail.data(), static_cast<qsizetype>(detail.size()));
    }
    // Connection news comes unasked and again and again: one modeless notice, never a stack.
    if (IsConnectionNotice(text)) {
        Dialogs::Notice(view_.window(), message);
    } else {
        msgBox_.Show(message);
    }
}

bool ViewFrontEnd::AskOkCancel(SessionText text) {
    return Dialogs::AskOkCancel(view_.window(), Words(text));
}

bool ViewFrontEnd::AskYesNo(SessionText text) {
    return Dialogs::AskYesNo(view_.window(), Words(text));
}

// Shows at most kShown fields between the heading and the question, each described in the language
// read once here. For example, 15 fields give 12 lines and then "… (+3)". Returns true only on OK.
bool ViewFrontEnd::AskSendOutOfRange(const std::vector<OutOfRangeField>& fields) {
    // A damaged file has hundreds; the first ones tell the story.
    constexpr std::size_t kShown = 12;
    const int language = g_nLanguage.load();
    QStringList lines{Words(SessionText::kOutOfRangeHeading), QString()};
    for (std::size_t i = 0; i < fields.size() && i < kShown; ++i) {
        lines << QString::fromStdString(fields[i].Describe(language));
    }
    if (fields.size() > kShown) {
        lines << QStringLiteral("… (+%1)").arg(fields.size() - kShown);
    }
    lines << QString() << Words(SessionText::kOutOfRangeQuestion);
    return Dialogs::AskOkCancel(view_.window(), lines.join(QLatin1Char('\n')));
}

std::optional<std::string> ViewFrontEnd::ChooseFile(FileDialog dialog) {
    // A queued answer is used exactly once: std::exchange returns it and clears nextOpenFile_, so
    // the next open dialog asks again. It also becomes chosenPath_, so ChosenFile reports it like
    // a real pick.
    if (dialog == FileDialog::kOpenTuning && nextOpenFile_) {
        chosenPath_ = QString::fromStdString(*nextOpenFile_);
        return std::exchange(nextOpenFile_, std::nullopt);
    }
    const QString filter = QtFilter(FileDialogFilter(dialog));
    // Save dialogs get the filter and a default suffix; open dialogs get only the filter.
    const QString file = IsSaveDialog(dialog)
                             ? Dialogs::SaveFile(view_.window(), {}, {}, filter, DefaultSuffix(dialog))
                             : Dialogs::OpenFile(view_.window(), {}, {}, filter);
    // A cancelled dialog leaves chosenPath_ as it was and returns nullopt.
    if (file.isEmpty()) {
        return std::nullopt;
    }
    chosenPath_ = file;
    return file.toStdString();
}

std::optional<std::string> ViewFrontEnd::AskSlotName(int /*slot*/, const std::string& prefill) {
    QString buffer = QString::fromStdString(prefill);
    // The dialog edits buffer in place and is given UnitName::kSlotNameBytes as its size. The slot
    // number is not used, and the edited text is returned only when the dialog is accepted.
    InputSourceNameDlg dialog(&view_, buffer, static_cast<int>(UnitName::kSlotNameBytes));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return buffer.toStdString();
}

// ---------------------------------------------------------------------------------------------
// The connection and the tuning it carries
// ---------------------------------------------------------------------------------------------

void ViewFrontEnd::ShowConnectState(bool connected) {
    // The signal goes out first, so the view redraws its connect button before the edit state
    // changes.
    emit connectStateShown(connected);
    // A connection that read or sent the tuning marks the edits synced when it drops, so the
    // unit's last tuning becomes the reference. The next line keeps the flag only while connected:
    // a disconnect always clears it, and a connect keeps its current value.
    if (!connected && unitHadTuning_) {
        view_.Edits().MarkSynced();  // what the unit had when it went
    }
    unitHadTuning_ = unitHadTuning_ && connected;
    view_.EditIndicators().ShowOffline(!connected);
}

SessionFrontEnd::ConnectChoice ViewFrontEnd::ChooseAtConnect() {
    const ConnectChoice choice = EditPrompts::AtConnect(view_, view_.Edits());
    // Only kSendProgram marks the edits synced here; a tuning read back from the unit arrives
    // through ProgramReadFromUnit instead.
    if (choice == ConnectChoice::kSendProgram) {
        view_.Edits().MarkSynced();
        unitHadTuning_ = true;
    }
    return choice;
}

void ViewFrontEnd::ProgramReadFromUnit(int slot) {
    view_.Edits().ReadFromUnit(slot);
    unitHadTuning_ = true;
}

// ---------------------------------------------------------------------------------------------
// The transfer window
// ---------------------------------------------------------------------------------------------

void ViewFrontEnd::ShowBusy(BusyMode mode) {
    view_.TransferWindow().ShowBusy(mode);
}

void ViewFrontEnd::HideBusy() {
    view_.TransferWindow().HideBusy();
    emit busyHidden();
}

void ViewFrontEnd::SetTransferRange(int maximum) {
    // Every new range restarts the bar at position 0.
    view_.TransferWindow().SetRange(0, maximum);
    view_.TransferWindow().SetPos(0);
}

void ViewFrontEnd::SetTransferPosition(int position) {
    view_.TransferWindow().SetPos(position);
}

// ---------------------------------------------------------------------------------------------
// The program on the form
// ---------------------------------------------------------------------------------------------

void ViewFrontEnd::RefreshAll() {
    view_.RefreshAll();
}

void ViewFrontEnd::ShowProgramName() {
    QString name;
    {
        // The name field is read and converted under the lock; the label and the caption change
        // after the lock is released.
        ModelLock lock(ModelMutex());
        const auto field = TheDeviceImage().Live().subspan(kImageNameOffset, kImageNameSize);
        name = QString::fromStdString(UnitName::ToText(TrimmedTextReadShort(field)));
    }
    programName_.SetText(name);
    // The caption carries the program's name after the title.
    const QString title = TextTable::Text(TextId::TitleMainWindow, g_nLanguage.load());
    // A name "Car A" gives "<title> - Car A", while an empty name leaves the bare title.
    view_.window()->setWindowTitle(name.isEmpty() ? title : title + QStringLiteral(" - ") + name);
}

void ViewFrontEnd::ShowFileTitle(const std::string& title) {
    fileTitle_.SetText(QString::fromStdString(title));
}

void ViewFrontEnd::LimitInputSource(int highest) {
    {
        ModelLock lock(ModelMutex());
        std::uint8_t& source = TheDeviceImage().System().master[SystemArea::kMasterSource];
        // Only lowers the master source byte: with highest 3, a stored 5 becomes 3 and a stored 2
        // stays 2. The master section refreshes after the lock is gone.
        source = static_cast<std::uint8_t>(std::min<int>(source, highest));
    }
    view_.Master().Refresh();
}

void ViewFrontEnd::ShowUnitSource(int code) {
    view_.Master().OnUnitSource(code);
}

void ViewFrontEnd::ShowUnitVolume(int volume) {
    view_.Master().OnUnitVolume(volume);
}

void ViewFrontEnd::ShowUnitMasterOn(int on) {
    view_.Master().OnUnitMasterOn(on);
}

void ViewFrontEnd::OnPanelSettings() {
    ModelLock lock(ModelMutex());
    SystemArea& system = TheDeviceImage().System();
    // Keeps presetIndex within 0..kPresetIndexMax, so a stored 7 becomes 3 and a 2 is unchanged.
    system.presetIndex = static_cast<std::uint8_t>(std::min<int>(system.presetIndex, kPresetIndexMax));
}

void ViewFrontEnd::OnEffectRecord(int /*record*/) {
    ModelLock lock(ModelMutex());
    // The record number is ignored. EffectBlock::kSize bytes from kImageEffectOffset of the live
    // image are applied to the program's effect while the lock is held.
    view_.Program().GetEffect().ApplyImage(
        TheDeviceImage().Live().subspan(kImageEffectOffset).first<EffectBlock::kSize>());
}

// ---------------------------------------------------------------------------------------------
// The open sound-effect and update dialogs
// ---------------------------------------------------------------------------------------------

void ViewFrontEnd::RefreshSlotNames() {
    // Each forward to the dialogs is dropped when the view returns no DialogCommands object.
    if (DialogCommands* dialogs = view_.SlotAndUpdateDialogs()) {
        dialogs->RefreshSlotNames();
    }
}

void ViewFrontEnd::SetSlotLabel(int slot, const std::string& label) {
    if (DialogCommands* dialogs = view_.SlotAndUpdateDialogs()) {
        dialogs->SetSlotLabel(slot, label);
    }
}

void ViewFrontEnd::ShowUpgradeStatus(std::string_view text) {
    if (DialogCommands* dialogs = view_.SlotAndUpdateDialogs()) {
        dialogs->ShowUpgradeStatus(text);
    }
}

void ViewFrontEnd::SetUpgradeRange(int maximum) {
    if (DialogCommands* dialogs = view_.SlotAndUpdateDialogs()) {
        dialogs->SetUpgradeRange(maximum);
    }
}

void ViewFrontEnd::SetUpgradeProgress(int position) {
    if (DialogCommands* dialogs = view_.SlotAndUpdateDialogs()) {
        dialogs->SetUpgradeProgress(position);
    }
}

void ViewFrontEnd::ShowUpdatePath(const std::string& path) {
    if (DialogCommands* dialogs = view_.SlotAndUpdateDialogs()) {
        dialogs->ShowUpdatePath(path);
    }
}
