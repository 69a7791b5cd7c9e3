#pragma once

#include <QLineEdit>
#include <QPointer>

#include "controls/NumFormat.h"

class NumSpin;

// Numeric field: holds a parameter's raw value, shows it by its value type, turns typed text back
// into a raw value when the user leaves the field, and reports it with committed(raw): on leaving
// with a changed text, and on every click into the field (with the value read from its text).
// Its values and range are normally driven through its NumSpin, which passes the reports on.
class NumEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit NumEdit(int id, QWidget* parent = nullptr);

    int Id() const { return id_; }

    void SetType(int type, const QString& unit = {});
    int Type() const { return setup_.type; }
    void SetScale(double scale) { setup_.scale = scale; }
    void SetOffset(double offset) { setup_.offset = offset; }
    // Stores the range and puts the value to the minimum; no redisplay. Called by the spin.
    void SetRange(int minimum, int maximum);
    int Minimum() const { return setup_.minimum; }
    int Maximum() const { return setup_.maximum; }
    // Out-of-range values are ignored.
    void SetValue(int raw);
    // Applies the read rule to a typed-in text first (and clears the modified flag).
    int GetValue();
    // The stored raw value, without reading the text.
    int StoredValue() const { return value_; }
    bool IsModified() const { return modified_; }

    virtual void UpdateText();

    void SetFocusLook(bool on);
    bool FocusLook() const { return focusLook_; }
    void SetPartner(QWidget* partner) { partner_ = partner; }
    void SetCustomColours(bool on);
    void SetSpin(NumSpin* spin);

signals:
    void committed(int raw);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Applies the commit rule to typed text and redisplays; false when the rule does nothing.
    bool CommitTyped();
    void GainFocusLook();
    void InvalidateInParent();
    void ApplyColours();

    int id_;
    int value_ = 0;
    bool modified_ = false;
    NumFieldSetup setup_;
    QString unit_;
    bool focusLook_ = false;
    bool customColours_ = true;
    bool swallowingClick_ = false;
    QPointer<QWidget> partner_;
    QPointer<NumSpin> spin_;
};
