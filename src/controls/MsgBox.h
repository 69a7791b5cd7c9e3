#pragma once

#include <QTimer>
#include <QWidget>

// The main view's hidden message window (id 1000): shows a modal message box through the
// platform's dialogs, which tests answer through a DialogHook.
class CMsgBox : public QWidget {
    Q_OBJECT

public:
    explicit CMsgBox(QWidget* parent);

    void Show(const QString& text);
    bool IsTimerActive() const { return timer_.isActive(); }

private:
    QTimer timer_;
};
