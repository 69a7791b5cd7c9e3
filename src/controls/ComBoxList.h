#pragma once

#include <QListWidget>

// The drop-down list of a ComBoxBtn (control id 1825): a popup that reports the item chosen with
// the pointer inside it, or with Enter.
class ComBoxList : public QListWidget {
    Q_OBJECT

public:
    explicit ComBoxList(QWidget* owner);

    // Shows the items below the owner's rectangle (in global coordinates), the current one marked.
    void Open(const QStringList& items, int current, const QRect& ownerGlobal);

signals:
    void Chosen(int index);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
