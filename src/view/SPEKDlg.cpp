/*
 * Asks for a channel type in a fixed-size skinned dialog with a question label and three image
 * buttons. Each button ends the dialog with its own result code, and Run returns that code from
 * the modal loop. Closing the window or pressing Escape returns kSpekCancel.
 */
#include "view/SPEKDlg.h"

#include <QPainter>

#include "controls/FontStatic.h"
#include "controls/XPButton.h"
#include "model/DataDefine.h"
#include "skin/DialogLayout.h"
#include "skin/Skin.h"
#include "skin/TextTable.h"
#include "view/FaceSkin.h"
#include "view/ViewIds.h"

namespace {

constexpr int kQuestionPixels = 20;

struct ButtonPlace {
    int id;
    int result;
    DialogSlot slot;
    // Indexed by language flag: 1 for Chinese, 0 otherwise.
    const ThreeStateIds* ids;  // [language flag]
};
// Each entry ties a button id to the result it returns, its layout slot and its images.
constexpr ButtonPlace kButtons[] = {
    {1, kSpekDefault, DialogSlot::ChannelTypeDefault, kChannelTypeDefaultIds},
    {3, kSpekEmpty, DialogSlot::ChannelTypeEmpty, kChannelTypeEmptyIds},
    {2, kSpekCancel, DialogSlot::ChannelTypeCancel, kChannelTypeCancelIds},
};

}  // namespace

SPEKDlg::SPEKDlg(QWidget* parent) : QDialog(parent) {
    const int language = g_nLanguage.load();
    setWindowTitle(TextTable::Text(TextId::TitleChannelType, language));
    setFixedSize(DialogLayout::Size(DialogSurface::ChannelType));

    question_ = new FontStatic(kIdSpekQuestion, this);
    question_->SetText(TextTable::Text(TextId::LabelChannelTypeQuestion, language));
    question_->SetFontSize(kQuestionPixels);
    question_->SetTextColour(Qt::white);
    question_->setGeometry(DialogLayout::Rect(DialogSlot::ChannelTypeQuestion));

    for (const ButtonPlace& place : kButtons) {
        XPButton* button = AddButton(place.id, place.result);
        FaceSkin::ApplyThree(*button, place.ids[language == kLangChinese ? 1 : 0], language);
        button->move(DialogLayout::Rect(place.slot).topLeft());
    }
}

XPButton* SPEKDlg::AddButton(int id, int result) {
    auto* button = new XPButton(id, this);
    button->setFocusPolicy(Qt::NoFocus);
    // A click ends the modal loop with this button's result, which Run then returns.
    connect(button, &XPButton::clicked, this, [this, result] { done(result); });
    return button;
}

int SPEKDlg::Run() {
    return exec();
}

void SPEKDlg::reject() {
    // Escape and the window's close button go through reject, so they give the same result as the
    // Cancel button.
    done(kSpekCancel);
}

void SPEKDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The whole face is one pixmap in the current language; the buttons and the question are drawn
    // over it.
    p.drawPixmap(0, 0, Skin::Pixmap(IDB_CHANNEL_TYPE_DLG, g_nLanguage.load()));
}
