/*
 * Popup list for ComBoxBtn. Open refills it with the owner's items, sizes it to at most
 * kMaxVisibleRows rows directly below the owner and marks the current item. A left release over an
 * item, or Enter on the current row, hides the list and then emits Chosen with the row index.
 * Escape hides it without emitting. Mouse tracking together with itemEntered moves the current row
 * under the pointer.
 */
#include "controls/ComBoxList.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "controls/ControlId.h"
#include "controls/ControlIds.h"

namespace {
constexpr int kMaxVisibleRows = 12;
}

ComBoxList::ComBoxList(QWidget* owner) : QListWidget(owner) {
    ControlId::Assign(this, kSelectorListId);
    // Qt::Popup makes it a top-level window that closes when a click lands outside it.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setFrameShape(QFrame::Box);
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor(44, 48, 58));
    pal.setColor(QPalette::Text, Qt::white);
    pal.setColor(QPalette::Highlight, QColor(64, 156, 230));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::WindowText, QColor(20, 20, 24));
    setPalette(pal);
    setStyleSheet("QListWidget::item { padding: 2px 4px; }");
    // Hovering moves the mark, as in the system's own drop-down lists.
    connect(this, &QListWidget::itemEntered, this, [this](QListWidgetItem* item) { setCurrentItem(item); });
}

void ComBoxList::Open(const QStringList& items, int current, const QRect& ownerGlobal) {
    clear();
    addItems(items);
    // The font is set before measuring rows so the height below matches the drawn text.
    setFont(parentWidget() ? parentWidget()->font() : font());
    const int rowHeight = std::max(sizeHintForRow(0), fontMetrics().height() + 4);
    // There is at least one row even for an empty list; 20 items give 12 rows and a scroll bar.
    const int rows = std::clamp(static_cast<int>(items.size()), 1, kMaxVisibleRows);
    // bottom()+1 is the first pixel row under the owner, since QRect::bottom() is the last row
    // inside it.
    setGeometry(ownerGlobal.left(), ownerGlobal.bottom() + 1, ownerGlobal.width(),
                rows * rowHeight + 2 * frameWidth());
    if (current >= 0 && current < count()) {
        setCurrentRow(current);
        scrollToItem(item(current));
    }
    show();
    setFocus(Qt::PopupFocusReason);
}

void ComBoxList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        if (QListWidgetItem* it = itemAt(event->position().toPoint())) {
            const int index = row(it);
            // Hidden before emitting, so the owner's IsListOpen is already false when Chosen is
            // handled.
            hide();
            emit Chosen(index);
            return;
        }
    }
    // Releases outside the list or between items get the normal list behaviour.
    QListWidget::mouseReleaseEvent(event);
}

void ComBoxList::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        const int index = currentRow();
        hide();
        emit Chosen(index);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QListWidget::keyPressEvent(event);
}
