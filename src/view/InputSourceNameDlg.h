#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

// The name dialog of a sound-effect save: one line of text. The entry takes at most `capacity`
// bytes of the unit's character set (UnitNameValidator); OK copies the text into the caller's
// buffer unless the unit cannot show it, which the dialog then says under the entry; cancel leaves
// the buffer alone.
class InputSourceNameDlg : public QDialog {
    Q_OBJECT

public:
    InputSourceNameDlg(QWidget* parent, QString& buffer, int capacity);

    QLineEdit* Edit() const { return edit_; }
    // What is wrong with the name; hidden while nothing is.
    QLabel* Problem() const { return problem_; }

    void accept() override;

private:
    QString& buffer_;
    int capacity_;
    QLineEdit* edit_;
    QLabel* problem_;
};
