#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

// The name dialog of a sound-effect save: one line of text. OK copies the text into the caller's
// buffer, at most `capacity` characters; cancel leaves the buffer alone.
class InputSourceNameDlg : public QDialog {
    Q_OBJECT

public:
    InputSourceNameDlg(QWidget* parent, QString& buffer, int capacity);

    QLineEdit* Edit() const { return edit_; }

    void accept() override;

private:
    QString& buffer_;
    int capacity_;
    QLineEdit* edit_;
};
