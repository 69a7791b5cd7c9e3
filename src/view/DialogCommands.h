#pragma once

#include <QPointer>
#include <memory>
#include <string>
#include <string_view>

class CZT350View;
class FirmwareUpdate;
class SourceSlotDlg;
class UpgradeDlg;
class UpdateSettings;

// The view's menu commands that open the sound-effect load and save dialogs and the firmware
// update dialog, and the bookkeeping of whichever of them is open: the sound-effect dialog state,
// and where slot names, slot labels and the update's status and progress go. Created by the view
// once it has a session; registers its commands with the view for as long as it lives.
class DialogCommands {
public:
    explicit DialogCommands(CZT350View& view);
    ~DialogCommands();
    DialogCommands(const DialogCommands&) = delete;
    DialogCommands& operator=(const DialogCommands&) = delete;

    // Modal runs of the dialogs, as the menu commands start them.
    void RunSlotLoad();
    void RunSlotSave();
    void RunUpgrade();

    // 0 none, 1 load dialog running, 2 save dialog running.
    int SoundEffectState() const { return soundEffectState_; }
    SourceSlotDlg* OpenSlotDialog() const;
    UpgradeDlg* OpenUpgradeDialog() const;
    FirmwareUpdate& Firmware() { return *firmware_; }

    // The dialogs register themselves while they exist.
    void AttachSlotDialog(SourceSlotDlg* dialog, int state);
    void DetachSlotDialog(SourceSlotDlg* dialog);
    void AttachUpgradeDialog(UpgradeDlg* dialog);
    void DetachUpgradeDialog(UpgradeDlg* dialog);

    // What the session tells the open dialogs (nothing happens while none is open).
    void RefreshSlotNames();
    void SetSlotLabel(int slot, const std::string& label);
    void ShowUpgradeStatus(std::string_view text);
    void SetUpgradeRange(int maximum);
    void SetUpgradeProgress(int position);
    void ShowUpdatePath(const std::string& path);

private:
    CZT350View& view_;
    std::unique_ptr<UpdateSettings> settings_;
    std::unique_ptr<FirmwareUpdate> firmware_;
    QPointer<SourceSlotDlg> slotDialog_;
    QPointer<UpgradeDlg> upgradeDialog_;
    int soundEffectState_ = 0;
};
