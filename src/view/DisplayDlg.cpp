#include "view/DisplayDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include "controls/ControlId.h"
#include "controls/MyProgressCtrl.h"
#include "model/DataDefine.h"
#include "skin/DialogLayout.h"
#include "skin/Skin.h"
#include "skin/TextTable.h"
#include "view/ViewIds.h"

DisplayDlg::DisplayDlg(QWidget* view)
    : QDialog(view, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), view_(view) {
    setModal(false);
    // The main window keeps the keyboard: the transfer window only shows progress.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(DialogLayout::Size(DialogSurface::Transfer));
    QPalette pal = palette();
    pal.setColor(QPalette::Window,
                 QColor(kTransferBackgroundRgb[0], kTransferBackgroundRgb[1], kTransferBackgroundRgb[2]));
    setPalette(pal);

    progress_ = new MyProgressCtrl(kIdTransferProgress, this);
    progress_->SetBitmaps(Skin::Pixmap(IDB_PROGRESS_EMPTY, 0), Skin::Pixmap(IDB_PROGRESS_FULL, 0));
    progress_->setGeometry(DialogLayout::Rect(DialogSlot::TransferProgress));
    progress_->SetRange(0, 100);
    progress_->SetPos(0);

    hiddenStatic_ = new QLabel(this);
    ControlId::Assign(hiddenStatic_, kIdTransferStatic);
    hiddenStatic_->hide();

    // Its ticks only repaint: the position itself arrives with the link's progress messages.
    timer_.setInterval(kTransferTimerMs);
    connect(&timer_, &QTimer::timeout, this, [this] { update(); });
    Retext(g_nLanguage.load());
}

void DisplayDlg::Retext(int language) {
    setWindowTitle(TextTable::Text(TextId::TitleTransfer, language));
}

QWidget* DisplayDlg::DisabledTarget() const {
    return mode_ == BusyMode::kMainFrame ? view_->window() : view_;
}

void DisplayDlg::ShowBusy(BusyMode mode) {
    if (disabled_) {
        disabled_->setEnabled(true);
    }
    mode_ = mode;
    // Disabling moves the keyboard focus away; it comes back where it was when the window hides.
    QWidget* focus = QApplication::focusWidget();
    focusBefore_ = focus != nullptr && focus->window() == view_->window() ? focus : view_;
    disabled_ = DisabledTarget();
    disabled_->setEnabled(false);
    // The window stays usable whatever its owner's state: it is the only thing the user sees move.
    setEnabled(true);
    const QWidget* owner = view_->window();
    move(owner->geometry().center() - rect().center());
    show();
    raise();
    timer_.start();
}

void DisplayDlg::HideBusy() {
    timer_.stop();
    if (disabled_) {
        disabled_->setEnabled(true);
        disabled_.clear();
    }
    const bool wasActive = isActiveWindow();
    hide();
    if (wasActive) {
        view_->window()->activateWindow();
    }
    if (focusBefore_) {
        focusBefore_->setFocus(Qt::OtherFocusReason);
        focusBefore_.clear();
    }
}

void DisplayDlg::SetRange(int lower, int upper) {
    progress_->SetRange(lower, upper);
}

void DisplayDlg::SetPos(int position) {
    progress_->SetPos(position);
}

int DisplayDlg::Pos() const {
    return progress_->GetPos();
}

void DisplayDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, Skin::Pixmap(IDB_TRANSFER, g_nLanguage.load()));
}

void DisplayDlg::keyPressEvent(QKeyEvent* event) {
    // Escape would end a transfer window the link still reports to: it ends with the transfer.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DisplayDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
}
