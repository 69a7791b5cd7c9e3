#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

// The modeless windows the view owns (the input mixer): each stays until it asks to be closed, and
// is destroyed later, on the event loop, so that the request may come from its own button.
class ModelessDialogs : public QObject {
    Q_OBJECT

public:
    explicit ModelessDialogs(QObject* parent = nullptr);

    void Adopt(QWidget* dialog);
    bool Holds(const QWidget* dialog) const;
    // Posted: the dialog is destroyed once the events before the request have been handled. A
    // request for a dialog the view does not hold (or no longer holds) changes nothing.
    void CloseLater(QWidget* dialog);

private:
    void Close(const QPointer<QWidget>& dialog);

    std::vector<QPointer<QWidget>> dialogs_;
};
