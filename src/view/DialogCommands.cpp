/*
 * Registers the menu handlers that run the sound-effect load and save dialogs and the firmware
 * update dialog modally. It keeps weak pointers to whichever of them is open, so that session
 * messages can reach it. Each dialog is given this object so it can attach and detach itself, and
 * every forwarder does nothing while its pointer is null. The firmware updater and its settings
 * store live as long as this object.
 */
#include "view/DialogCommands.h"

#include "firmware/FirmwareUpdate.h"
#include "link/ConnectionSession.h"
#include "view/SourceLoadDlg.h"
#include "view/SourceSaveDlg.h"
#include "view/UpdateSettingsStore.h"
#include "view/UpgradeDlg.h"
#include "view/ViewIds.h"
#include "view/ZT350View.h"

namespace {

constexpr int kLoadCommands[] = {kCmdSlotLoadZh, kCmdSlotLoadEn};
constexpr int kSaveCommands[] = {kCmdSlotSaveZh, kCmdSlotSaveEn};

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// settings_ is declared before firmware_, so it exists when the updater takes a reference to it.
// The view must already have a session, since it is dereferenced here.
DialogCommands::DialogCommands(CZT350View& view)
    : view_(view),
      settings_(std::make_unique<UpdateSettingsStore>()),
      firmware_(std::make_unique<FirmwareUpdate>(*view.Session(), *settings_)) {
    firmware_->LoadSettings();
    // Both language variants of each command run the same dialog.
    for (const int command : kLoadCommands) {
        view_.Commands().SetHandler(command, [this] { RunSlotLoad(); });
    }
    for (const int command : kSaveCommands) {
        view_.Commands().SetHandler(command, [this] { RunSlotSave(); });
    }
    view_.Commands().SetHandler(kCmdFirmwareUpdate, [this] { RunUpgrade(); });
}

DialogCommands::~DialogCommands() {
    // The handlers capture this, so they are replaced by empty ones before the object goes.
    for (const int command :
         {kLoadCommands[0], kLoadCommands[1], kSaveCommands[0], kSaveCommands[1], kCmdFirmwareUpdate}) {
        view_.Commands().SetHandler(command, {});
    }
}

// ---------------------------------------------------------------------------------------------
// The menu commands
// ---------------------------------------------------------------------------------------------

void DialogCommands::RunSlotLoad() {
    SourceLoadDlg dialog(view_, *this);
    // exec blocks until the dialog closes; the dialog lives only in this stack frame.
    dialog.exec();
}

void DialogCommands::RunSlotSave() {
    SourceSaveDlg dialog(view_, *this);
    dialog.exec();
}

void DialogCommands::RunUpgrade() {
    UpgradeDlg dialog(view_, *this, *firmware_);
    dialog.exec();
}

// ---------------------------------------------------------------------------------------------
// Bookkeeping
// ---------------------------------------------------------------------------------------------

SourceSlotDlg* DialogCommands::OpenSlotDialog() const {
    // QPointer turns null by itself once the dialog is destroyed, even without a detach.
    return slotDialog_.data();
}

UpgradeDlg* DialogCommands::OpenUpgradeDialog() const {
    return upgradeDialog_.data();
}

void DialogCommands::AttachSlotDialog(SourceSlotDlg* dialog, int state) {
    slotDialog_ = dialog;
    soundEffectState_ = state;
}

// However the dialog ended, it no longer runs: a later name refresh must not look for it.
void DialogCommands::DetachSlotDialog(SourceSlotDlg* dialog) {
    // Only the registered dialog is cleared, so a late detach from an earlier dialog leaves a
    // newer one in place.
    if (slotDialog_ == dialog) {
        slotDialog_.clear();
        soundEffectState_ = kSoundEffectNone;
    }
}

void DialogCommands::AttachUpgradeDialog(UpgradeDlg* dialog) {
    upgradeDialog_ = dialog;
}

void DialogCommands::DetachUpgradeDialog(UpgradeDlg* dialog) {
    if (upgradeDialog_ == dialog) {
        upgradeDialog_.clear();
    }
}

void DialogCommands::RefreshSlotNames() {
    if (slotDialog_) {
        slotDialog_->RefreshLabels();
    }
}

void DialogCommands::SetSlotLabel(int slot, const std::string& label) {
    if (slotDialog_) {
        slotDialog_->SetSlotLabel(slot, QString::fromStdString(label));
    }
}

void DialogCommands::ShowUpgradeStatus(std::string_view text) {
    if (upgradeDialog_) {
        upgradeDialog_->ShowStatus(FromUtf8(text));
    }
}

void DialogCommands::SetUpgradeRange(int maximum) {
    if (upgradeDialog_) {
        upgradeDialog_->SetProgressRange(maximum);
    }
}

void DialogCommands::SetUpgradeProgress(int position) {
    if (upgradeDialog_) {
        upgradeDialog_->SetProgress(position);
    }
}

void DialogCommands::ShowUpdatePath(const std::string& path) {
    if (upgradeDialog_) {
        upgradeDialog_->ShowPath(QString::fromStdString(path));
    }
}
