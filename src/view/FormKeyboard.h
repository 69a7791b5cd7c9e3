#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

// The keyboard and focus rules of the form's own controls: Return, Enter and Escape end the typing
// in an entry (the form takes the focus, so the entry commits and nothing closes), Tab from one
// entry goes on to the EQ panel's frame, and a left click anywhere on the form first takes the
// focus from an entry being typed in, so that it commits before the click acts. The EQ panel in
// its frame keeps its own rules; dialogs and popups are windows of their own. Watches the
// application's events once installed.
class FormKeyboard : public QObject {
    Q_OBJECT

public:
    // form, eqFrame and tabFrom (one of the form's entries) outlive the object.
    FormKeyboard(QWidget& form, QWidget& eqFrame, const QWidget& tabFrom);

    void Install();
    void Uninstall();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool HandleKey(const QObject* watched, const QKeyEvent& key);

    QWidget& form_;
    QWidget& eqFrame_;
    const QWidget& tabFrom_;
};
