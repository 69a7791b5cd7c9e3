/*
 * Shows a modal choice between two link directions on a skinned, language-dependent background.
 * The buttons are placed at DialogLayout positions. SetDirection keeps the two checkable direction
 * buttons as an exclusive pair and stores the choice in direction_. OK and Cancel map to accept
 * and reject.
 */
#include "view/CH_Link_Dlg.h"

#include <QPainter>

#include "controls/XPButton.h"
#include "model/DataDefine.h"
#include "skin/DialogLayout.h"
#include "skin/Skin.h"
#include "skin/TextTable.h"
#include "view/FaceSkin.h"
#include "view/ViewIds.h"

namespace {

constexpr TextId kTitles[] = {TextId::TitleLinkFront, TextId::TitleLinkRear, TextId::TitleLinkSub};

}  // namespace

CH_Link_Dlg::CH_Link_Dlg(QWidget* parent, int titleSelector) : QDialog(parent) {
    const int language = g_nLanguage.load();
    // A selector outside the front-to-sub range falls back to the front title, so kTitles is
    // indexed only through this checked value.
    const int title =
        titleSelector >= kLinkTitleFront && titleSelector <= kLinkTitleSub ? titleSelector : kLinkTitleFront;
    setWindowTitle(TextTable::Text(kTitles[title], language));
    setFixedSize(DialogLayout::Size(DialogSurface::Link));

    leftToRight_ =
        AddButton(kIdLinkLeftToRight, DialogLayout::Rect(DialogSlot::LinkLeftToRight), IDB_LINK_L_TO_R);
    rightToLeft_ =
        AddButton(kIdLinkRightToLeft, DialogLayout::Rect(DialogSlot::LinkRightToLeft), IDB_LINK_R_TO_L);
    // A checkable button flips its own state on a click, and SetDirection then rewrites both
    // states, so the side that is already chosen stays checked.
    for (XPButton* b : {leftToRight_, rightToLeft_}) {
        b->setCheckable(true);
    }
    connect(leftToRight_, &XPButton::clicked, this, [this] { SetDirection(kLinkLeftToRight); });
    connect(rightToLeft_, &XPButton::clicked, this, [this] { SetDirection(kLinkRightToLeft); });

    XPButton* ok = AddButton(kIdLinkOk, DialogLayout::Rect(DialogSlot::LinkOk), IDB_DIALOG_OK);
    XPButton* cancel =
        AddButton(kIdLinkCancel, DialogLayout::Rect(DialogSlot::LinkCancel), IDB_DIALOG_CANCEL);
    connect(ok, &XPButton::clicked, this, &QDialog::accept);
    connect(cancel, &XPButton::clicked, this, &QDialog::reject);
    // Sets both the starting choice and the matching checked states.
    SetDirection(kLinkLeftToRight);
}

XPButton* CH_Link_Dlg::AddButton(int id, const QRect& place, int face) {
    auto* button = new XPButton(id, this);
    FaceSkin::Apply(*button, face, g_nLanguage.load());
    button->setGeometry(place);
    // NoFocus keeps the skinned buttons from taking keyboard focus.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void CH_Link_Dlg::SetDirection(int direction) {
    // Clicking the chosen side again changes nothing: the pair always shows exactly one choice.
    direction_ = direction == kLinkRightToLeft ? kLinkRightToLeft : kLinkLeftToRight;
    leftToRight_->setChecked(direction_ == kLinkLeftToRight);
    rightToLeft_->setChecked(direction_ == kLinkRightToLeft);
}

void CH_Link_Dlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int language = g_nLanguage.load();
    // The background is chosen by the current language on every paint.
    p.drawPixmap(0, 0, Skin::Pixmap(ByLanguage(IDB_LINK_EN, IDB_LINK_ZH, language), language));
}
