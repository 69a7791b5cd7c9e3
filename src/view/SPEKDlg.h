#pragma once

#include <QDialog>

class FontStatic;
class XPButton;

// The channel-type reset question: "Default" restores the default speaker layout (result 1),
// "Empty" clears every channel's type (result 3), cancel changes nothing (result 2). Escape and the
// close box answer cancel.
class SPEKDlg : public QDialog {
    Q_OBJECT

public:
    explicit SPEKDlg(QWidget* parent);

    // Runs the dialog modally: kSpekDefault, kSpekEmpty or kSpekCancel.
    int Run();

protected:
    void paintEvent(QPaintEvent* event) override;
    void reject() override;

private:
    XPButton* AddButton(int id, int result);

    FontStatic* question_;
};
