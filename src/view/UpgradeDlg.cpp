/*
 * Builds the firmware update dialog: the path field, status line, progress bar and four buttons,
 * each placed at its layout slot. It then registers with DialogCommands so the link's status,
 * progress and path updates reach it; the destructor unregisters and tells FirmwareUpdate the
 * dialog is gone. Button clicks are routed by id to FirmwareUpdate. Closing, by button or by
 * reject, happens only when FirmwareUpdate agrees, and a factory reset that returns true accepts
 * the dialog.
 */
#include "view/UpgradeDlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <array>

#include "controls/ControlId.h"
#include "controls/MyProgressCtrl.h"
#include "controls/XPButton.h"
#include "firmware/FirmwareUpdate.h"
#include "model/DataDefine.h"
#include "platform/SharedStyle.h"
#include "skin/DialogLayout.h"
#include "skin/Skin.h"
#include "skin/SkinIds.h"
#include "skin/TextTable.h"
#include "view/DialogCommands.h"
#include "view/FaceSkin.h"
#include "view/ViewIds.h"
#include "view/ZT350View.h"

namespace {

constexpr int kTextPixels = 13;
constexpr int kTextInset = 6;

struct ButtonPlace {
    int id;
    DialogSlot slot;
    // Points to two entries: index 0 for English faces and 1 for Chinese, chosen in the
    // constructor.
    const ThreeStateIds* ids;  // [language flag]
};
constexpr std::array<ButtonPlace, 4> kButtons = {{
    {kIdUpgradeChoose, DialogSlot::UpgradeChoose, kUpgradeChooseIds},
    {kIdUpgradeStart, DialogSlot::UpgradeStart, kUpgradeStartIds},
    {kIdUpgradeFactoryReset, DialogSlot::UpgradeFactoryReset, kUpgradeFactoryResetIds},
    {kIdUpgradeClose, DialogSlot::UpgradeClose, kUpgradeCloseIds},
}};

}  // namespace

UpgradeDlg::UpgradeDlg(CZT350View& view, DialogCommands& commands, FirmwareUpdate& update)
    : QDialog(&view), commands_(commands), update_(update) {
    const int language = g_nLanguage.load();
    setWindowTitle(TextTable::Text(TextId::TitleUpgrade, language));
    setFixedSize(DialogLayout::Size(DialogSurface::Upgrade));

    path_ = new QLineEdit(this);
    ControlId::Assign(path_, kIdUpgradePath);
    path_->setGeometry(DialogLayout::Rect(DialogSlot::UpgradePath));
    path_->setFont(SharedStyle::Arial(kTextPixels));
    path_->setFrame(false);
    path_->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; color: white; padding: 0 %1px; }")
            .arg(kTextInset));
    // The field starts with the path FirmwareUpdate currently holds.
    path_->setText(QString::fromStdString(update_.UpdateFilePath()));

    status_ = new QLabel(this);
    ControlId::Assign(status_, kIdUpgradeStatus);
    // The left inset matches the path field's padding, so both texts start at the same x.
    status_->setGeometry(DialogLayout::Rect(DialogSlot::UpgradeStatus).adjusted(kTextInset, 0, 0, 0));
    status_->setFont(SharedStyle::Arial(kTextPixels));
    QPalette palette = status_->palette();
    palette.setColor(QPalette::WindowText,
                     QColor(kUpgradeStatusRgb[0], kUpgradeStatusRgb[1], kUpgradeStatusRgb[2]));
    status_->setPalette(palette);

    const QRect bar = DialogLayout::Rect(DialogSlot::UpgradeProgress);
    progress_ = new MyProgressCtrl(kIdUpgradeProgress, this);
    // Both bitmaps are scaled to the slot's size so the bar fills it exactly.
    progress_->SetBitmaps(Skin::Pixmap(IDB_PROGRESS_EMPTY, language).scaled(bar.size()),
                          Skin::Pixmap(IDB_PROGRESS_FULL, language).scaled(bar.size()));
    progress_->move(bar.topLeft());
    // A range of 0 until the link sets a real one.
    SetProgressRange(0);

    for (const ButtonPlace& place : kButtons) {
        XPButton* button = AddButton(place.id, static_cast<int>(place.slot));
        FaceSkin::ApplyThree(*button, place.ids[language == kLangChinese ? 1 : 0], language);
    }
    // Registration comes last, so messages reach a dialog whose controls all exist.
    commands_.AttachUpgradeDialog(this);
}

UpgradeDlg::~UpgradeDlg() {
    commands_.DetachUpgradeDialog(this);
    update_.OnDialogClosed();
}

XPButton* UpgradeDlg::AddButton(int id, int slot) {
    auto* button = new XPButton(id, this);
    button->move(DialogLayout::Rect(static_cast<DialogSlot>(slot)).topLeft());
    // Buttons never take focus, so Enter cannot press one.
    button->setFocusPolicy(Qt::NoFocus);
    // The captured id selects the handler; ids not listed do nothing.
    connect(button, &XPButton::clicked, this, [this, id] {
        switch (id) {
            case kIdUpgradeChoose:
                OnChoose();
                break;
            case kIdUpgradeStart:
                OnStart();
                break;
            case kIdUpgradeFactoryReset:
                OnFactoryReset();
                break;
            case kIdUpgradeClose:
                OnClose();
                break;
            default:
                break;
        }
    });
    return button;
}

XPButton* UpgradeDlg::Button(int id) const {
    // Looks the button up by the object name ControlId::Name gives its id.
    return findChild<XPButton*>(ControlId::Name(id));
}

// ---------------------------------------------------------------------------------------------
// What the link reports
// ---------------------------------------------------------------------------------------------

void UpgradeDlg::ShowStatus(const QString& text) {
    status_->setText(text);
    // The unit search runs on this thread: show each line as it comes.
    status_->repaint();
}

void UpgradeDlg::SetProgressRange(int maximum) {
    // The maximum is kept so ProgressMaximum can report it.
    progressMaximum_ = maximum;
    progress_->SetRange(0, maximum);
}

void UpgradeDlg::SetProgress(int position) {
    progress_->SetPos(position);
}

void UpgradeDlg::ShowPath(const QString& path) {
    path_->setText(path);
}

// ---------------------------------------------------------------------------------------------
// Buttons
// ---------------------------------------------------------------------------------------------

void UpgradeDlg::OnStart() {
    // The field's current text is used, so a typed path works as well as a chosen one.
    update_.OnStartUpdate(path_->text().toStdString());
}

void UpgradeDlg::OnChoose() {
    update_.OnChooseFile();
}

void UpgradeDlg::OnFactoryReset() {
    if (update_.OnFactoryReset()) {
        // accept closes the dialog directly, without going through reject's check.
        QDialog::accept();
    }
}

void UpgradeDlg::OnClose() {
    // Going through reject makes the Close button share the same check as Escape and the title
    // bar.
    reject();
}

void UpgradeDlg::reject() {
    if (update_.OnCloseRequest()) {
        QDialog::reject();
    }
}

// ---------------------------------------------------------------------------------------------
// Window behaviour
// ---------------------------------------------------------------------------------------------

void UpgradeDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // The key is accepted and focus moves to the dialog, so QDialog never applies Enter to
            // a default button or Escape to reject.
            setFocus(Qt::OtherFocusReason);
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
            return;
    }
}

void UpgradeDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int language = g_nLanguage.load();
    p.drawPixmap(0, 0, Skin::Pixmap(ByLanguage(IDB_UPGRADE_EN, IDB_UPGRADE_ZH, language), language));
}
