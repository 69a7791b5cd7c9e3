#pragma once

#include <QDialog>
#include <QString>

class CZT350View;
class DialogCommands;
class FirmwareUpdate;
class MyProgressCtrl;
class QLabel;
class QLineEdit;
class XPButton;

// The firmware update dialog ("Device Firmware Update" / "设备固件更新"): the update file's path
// with a button to choose it, the blue status line and the progress bar the link's replies drive,
// and the start, factory reset and close buttons. The logic is FirmwareUpdate's; while the dialog
// exists it is the view's open update dialog, which receives the status and progress messages.
// Nothing closes it while an update runs, and Enter and Escape never close it.
class UpgradeDlg : public QDialog {
    Q_OBJECT

public:
    UpgradeDlg(CZT350View& view, DialogCommands& commands, FirmwareUpdate& update);
    ~UpgradeDlg() override;

    QLineEdit* PathField() const { return path_; }
    QLabel* StatusLine() const { return status_; }
    MyProgressCtrl* Progress() const { return progress_; }
    XPButton* Button(int id) const;
    int ProgressMaximum() const { return progressMaximum_; }

    // From the link, through the view.
    void ShowStatus(const QString& text);
    void SetProgressRange(int maximum);
    void SetProgress(int position);
    void ShowPath(const QString& path);

    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    XPButton* AddButton(int id, int slot);
    void OnStart();
    void OnChoose();
    void OnFactoryReset();
    void OnClose();

    DialogCommands& commands_;
    FirmwareUpdate& update_;
    QLineEdit* path_ = nullptr;
    QLabel* status_ = nullptr;
    MyProgressCtrl* progress_ = nullptr;
    int progressMaximum_ = 0;
};
