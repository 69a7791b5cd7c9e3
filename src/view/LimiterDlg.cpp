/*
 * Builds the mixer window as a grid of cells, one per output column and input row, each with a
 * fader, a level entry and a hidden spin tied to the entry. A fader's moved and settled reports
 * and a spin's commit both go through StoreColumn, which writes the whole column back into that
 * output's record. RefreshCells goes the other way, from the records to the controls. Return in an
 * entry moves on to the next entry when the key is released. The window has no frame, so the mouse
 * handlers drag it by hand.
 */
#include "view/LimiterDlg.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "controls/BitmapSlider.h"
#include "controls/ControlIds.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/XPButton.h"
#include "model/KTV_Data.h"
#include "skin/MixerLayout.h"
#include "skin/Skin.h"
#include "skin/TextTable.h"
#include "view/ControlValues.h"
#include "view/FaceSkin.h"
#include "view/ViewIds.h"
#include "view/ZT350View.h"

namespace {

constexpr int kEntryChars = 6;
constexpr int kWideColumn = LimiterDlg::kColumns - 1;  // "CH7/8"

// Id offset of a cell: columns are kMixFamilyRows ids apart. cells_ itself is indexed by column *
// kRows + row instead.
int CellOffset(int column, int row) {
    return kMixFamilyRows * column + row;
}

}  // namespace

LimiterDlg::LimiterDlg(CZT350View& view, int currentChannel)
    : QDialog(&view, Qt::Tool | Qt::FramelessWindowHint), view_(view), openingChannel_(currentChannel) {
    setObjectName(QStringLiteral("LimiterDlg"));
    setFixedSize(MixerLayout::kSize);
    // Only the cells of the four inputs and seven outputs the unit offers are built.
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            // The same index that Cell uses.
            CellControls& cell = cells_[static_cast<std::size_t>(column * kRows + row)];
            const int offset = CellOffset(column, row);
            cell.fader = new BitmapSlider(kIdMixFader + offset, this);
            cell.fader->SetRange(0, kMixLevelMax);
            cell.fader->setGeometry(MixerLayout::Fader(column, row));

            cell.entry = new NumEdit(kIdMixEntry + offset, this);
            cell.entry->SetType(kTypeLevel, QString());
            cell.entry->SetScale(1.0);
            cell.entry->setMaxLength(kEntryChars);
            cell.entry->setAlignment(Qt::AlignCenter);
            cell.entry->setGeometry(MixerLayout::Entry(column, row));
            cell.spin = new NumSpin(kIdMixSpin + offset, this);
            cell.spin->SetBuddy(cell.entry);
            cell.spin->SetRange(0, kMixLevelMax);
            // The spin is never shown, but its committed signal still drives the cell below.
            cell.spin->hide();
            cell.fader->SetPartner(cell.entry);
            cell.entry->SetPartner(cell.fader);
            // The dialog watches the entry's keys so that eventFilter can handle Return.
            cell.entry->installEventFilter(this);

            for (auto report : {&BitmapSlider::moved, &BitmapSlider::settled}) {
                // Either report stores the whole column; the reported value is ignored because
                // StoreColumn reads every fader's position.
                connect(cell.fader, report, this, [this, column, row](int) { StoreColumn(column, row); });
            }
            connect(cell.spin, &NumSpin::committed, this, [this, column, row](int level) {
                // The fader is set first because StoreColumn takes the levels from the faders, not
                // from the spin.
                Fader(column, row)->SetPosition(level);
                StoreColumn(column, row);
            });
        }
    }
    close_ = new XPButton(kIdMixClose, this);
    close_->setGeometry(MixerLayout::Close());
    close_->setFocusPolicy(Qt::NoFocus);
    connect(close_, &XPButton::clicked, this, &LimiterDlg::CloseRequested);
    // Pictures and title first, then the levels from the records.
    Retext(g_nLanguage.load());
    RefreshCells();
}

void LimiterDlg::Retext(int language) {
    setWindowTitle(TextTable::Text(TextId::TitleMixer, language));
    FaceSkin::Apply(*close_, IDB_MIXER_CLOSE, language);
    for (int column = 0; column < kColumns; ++column) {
        // Only the last column uses the wide fader pictures.
        const bool wide = column == kWideColumn;
        for (int row = 0; row < kRows; ++row) {
            BitmapSlider* fader = Fader(column, row);
            fader->SetChannelBitmaps(
                Skin::Pixmap(wide ? IDB_MIX_WIDE_FADER : IDB_MIX_FADER, language),
                Skin::Pixmap(wide ? IDB_MIX_WIDE_FADER_ACTIVE : IDB_MIX_FADER_ACTIVE, language));
            fader->SetThumbBitmaps(Skin::Pixmap(IDB_MIX_THUMB, language),
                                   Skin::Pixmap(IDB_MIX_THUMB_ACTIVE, language));
        }
    }
    // Repaints the background, which paintEvent picks by language.
    update();
}

void LimiterDlg::RefreshCells() {
    for (int column = 0; column < kColumns; ++column) {
        // The column number is the output index, and the mix levels are indexed by row.
        const CKTV_OutData::MixLevels levels = view_.Program().GetOutput(column).GetMix();
        for (int row = 0; row < kRows; ++row) {
            // A level beyond 100 (a damaged block) is shown at the end of the scale.
            const int level = ControlValues::Clamp(levels[static_cast<std::size_t>(row)], 0, kMixLevelMax);
            Fader(column, row)->SetPosition(level);
            ControlValues::ShowInSpin(*Spin(column, row), level);
        }
    }
}

void LimiterDlg::StoreColumn(int column, int row) {
    CKTV_OutData& record = view_.Program().GetOutput(column);
    // Levels of the rows not shown keep what the record holds.
    CKTV_OutData::MixLevels levels = record.GetMix();
    for (int r = 0; r < kRows; ++r) {
        // The fader range set in the constructor bounds each position.
        levels[static_cast<std::size_t>(r)] = static_cast<std::uint8_t>(Fader(column, r)->Position());
    }
    // The edited row picks the setter: rows at kMixRowsOfMixB or later go through SetMixB, the
    // others through SetMixA. Either way the setter is given every level of the column.
    if (row >= kMixRowsOfMixB) {
        record.SetMixB(levels);
    } else {
        record.SetMixA(levels);
    }
    // Echoes the stored level into the cell's spin.
    ControlValues::ShowInSpin(*Spin(column, row), Fader(column, row)->Position());
}

void LimiterDlg::FocusNextEntry(const QObject* from) {
    // The entries in the order of their ids: down a column, then the next column.
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (cells_[i].entry == from) {
            // Wraps from the last cell to the first: with 28 cells, index 27 goes to 0. An object
            // that is not one of the entries finds no match, and the focus stays where it is.
            NumEdit* next = cells_[(i + 1) % cells_.size()].entry;
            next->setFocus(Qt::TabFocusReason);
            next->SetFocusLook(true);
            return;
        }
    }
}

bool LimiterDlg::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The press is the entry's own; the release moves on to the next entry.
            if (type == QEvent::KeyRelease && !key->isAutoRepeat()) {
                FocusNextEntry(watched);
            }
            // The press returns false, so the entry still gets it. The release returns true, so
            // the entry never sees it, and an auto-repeated release does not move the focus.
            return type == QEvent::KeyRelease;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LimiterDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int language = g_nLanguage.load();
    // ByLanguage picks between the English and Chinese background ids for the current language.
    p.drawPixmap(0, 0, Skin::Pixmap(ByLanguage(IDB_MIXER_EN, IDB_MIXER_ZH, language), language));
}

void LimiterDlg::mousePressEvent(QMouseEvent* event) {
    // A drag starts only with a left press inside the drag band; grab_ keeps the press point in
    // window coordinates.
    if (event->button() == Qt::LeftButton && MixerLayout::DragBand().contains(event->position().toPoint())) {
        grab_ = event->position().toPoint();
        dragging_ = true;
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void LimiterDlg::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        QDialog::mouseMoveEvent(event);
        return;
    }
    // Keeps the press point under the cursor. The window's new top-left is the cursor's screen
    // position minus grab_, so a cursor at (500, 300) with grab_ at (40, 10) puts it at (460,
    // 290).
    move(event->globalPosition().toPoint() - grab_);
    event->accept();
}

void LimiterDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Any left release ends a drag; releasing another button leaves it running.
        dragging_ = false;
    }
    QDialog::mouseReleaseEvent(event);
}
