#pragma once

#include <QWidget>

struct ActionName;
class CZT350View;
class EditSession;
class QLabel;
class QTimer;
class QToolButton;

// What the window shows of undo, A/B and the connection, along the top edge of the response
// graph: the A and B buttons with the live one lit (a click on the other one, or Ctrl+B, switches
// the unit), undo and redo buttons whose tips name the action, the offline notice while no unit has the
// tuning, and a passing notice such as why the history was cleared. It also holds the keyboard shortcuts:
// Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo, Ctrl+B switches A/B.
class EditBar : public QWidget {
    Q_OBJECT

public:
    EditBar(CZT350View& view, EditSession& edits);

    void Retext(int language);
    void ShowOffline(bool offline);
    // Shown for a few seconds in place of the offline notice.
    void ShowNotice(const ActionName& text);
    QString NoticeText() const;

private:
    void ShowLiveSide();
    void ShowText();

    EditSession& edits_;
    QToolButton* undo_ = nullptr;
    QToolButton* redo_ = nullptr;
    QToolButton* a_ = nullptr;
    QToolButton* b_ = nullptr;
    QLabel* notice_ = nullptr;
    QTimer* noticeTime_ = nullptr;
    bool offline_ = false;
    QString en_;  // the passing notice, both languages
    QString zh_;
};
