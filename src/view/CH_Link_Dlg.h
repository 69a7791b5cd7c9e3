#pragma once

#include <QDialog>

class XPButton;

// The modal question of linking: which side of each pair is the reference the other side copies.
// The two direction buttons act as a radio pair; OK accepts, Cancel and the close box reject.
class CH_Link_Dlg : public QDialog {
    Q_OBJECT

public:
    // titleSelector: kLinkTitleFront, kLinkTitleRear or kLinkTitleSub.
    CH_Link_Dlg(QWidget* parent, int titleSelector);

    // kLinkLeftToRight (the start) or kLinkRightToLeft.
    int Direction() const { return direction_; }
    void SetDirection(int direction);

    XPButton* DirectionButton(int direction) const { return direction == 0 ? leftToRight_ : rightToLeft_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    XPButton* AddButton(int id, const QRect& place, int face);

    int direction_ = 0;
    XPButton* leftToRight_ = nullptr;
    XPButton* rightToLeft_ = nullptr;
};
