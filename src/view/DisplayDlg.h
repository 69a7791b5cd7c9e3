#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include "link/SessionIds.h"

class MyProgressCtrl;
class QLabel;

// The transfer window: a small modeless window with a progress bar, shown while a command sequence
// runs. Created once with the view and hidden; ShowBusy disables the view or the main
// window (mode 1) until HideBusy.
class DisplayDlg : public QDialog {
    Q_OBJECT

public:
    explicit DisplayDlg(QWidget* view);

    void ShowBusy(BusyMode mode);
    void HideBusy();
    bool IsBusyShown() const { return isVisible(); }
    BusyMode Mode() const { return mode_; }

    void SetRange(int lower, int upper);
    void SetPos(int position);
    int Pos() const;
    MyProgressCtrl& Progress() { return *progress_; }

    // Title for the current language.
    void Retext(int language);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* DisabledTarget() const;

    QWidget* view_;
    MyProgressCtrl* progress_;
    QLabel* hiddenStatic_;
    QTimer timer_;
    BusyMode mode_ = BusyMode::kView;
    QPointer<QWidget> disabled_;
    QPointer<QWidget> focusBefore_;
};
