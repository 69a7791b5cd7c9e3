#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>

class MyProgressCtrl;
class QLabel;

// The transfer window: a small modeless window with a progress bar, shown while a command sequence
// runs. Created once with the view and hidden; ShowBusy disables the view (mode 0) or the main
// window (mode 1) until HideBusy.
class DisplayDlg : public QDialog {
    Q_OBJECT

public:
    explicit DisplayDlg(QWidget* view);

    void ShowBusy(int mode);
    void HideBusy();
    bool IsBusyShown() const { return isVisible(); }
    int Mode() const { return mode_; }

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
    int mode_ = 0;
    QPointer<QWidget> disabled_;
    QPointer<QWidget> focusBefore_;
};
