/*
 * Handles the EQ panel's keys as an event filter installed on each band column's three entries and
 * its fader. eventFilter passes only key presses to HandleKey, and a true return consumes the key.
 * BandOfFader tells faders apart by comparing against the panel's band columns. FocusEntryAfter
 * builds the entry order afresh from the visible bands on every call, so it follows a change in
 * how many bands are shown.
 */
#include "view/EqPanelKeys.h"

#include <QKeyEvent>
#include <algorithm>
#include <vector>

#include "controls/BitmapSlider.h"
#include "controls/NumEdit.h"
#include "view/ChannelStripsSection.h"
#include "view/EqBandColumn.h"
#include "view/OutputDlg.h"
#include "view/ZT350View.h"

EqPanelKeys::EqPanelKeys(OutputDlg& panel, CZT350View& view) : QObject(&panel), panel_(panel), view_(view) {}

void EqPanelKeys::WatchEntries(const EqBandColumn& column) {
    for (NumEdit* entry : {column.frequency, column.q, column.gain}) {
        entry->installEventFilter(this);
    }
}

void EqPanelKeys::WatchFader(const EqBandColumn& column) {
    column.fader->installEventFilter(this);
}

bool EqPanelKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        return HandleKey(watched, static_cast<QKeyEvent*>(event)->key());
    }
    return QObject::eventFilter(watched, event);
}

int EqPanelKeys::BandOfFader(const QObject* watched) const {
    for (int band = 0; band < OutputDlg::kBands; ++band) {
        // All kBands columns are searched, not only the visible ones; anything that is not a fader
        // gives -1.
        if (panel_.Band(band).fader == watched) {
            return band;
        }
    }
    return -1;
}

void EqPanelKeys::FocusEntryAfter(NumEdit* entry) {
    // Along the frequency row, then the Q row, then the gain row, back to the frequency row.
    std::vector<NumEdit*> order;
    for (NumEdit* EqBandColumn::*row : {&EqBandColumn::frequency, &EqBandColumn::q, &EqBandColumn::gain}) {
        for (int band = 0; band < panel_.VisibleBands(); ++band) {
            order.push_back(panel_.Band(band).*row);
        }
    }
    const auto at = std::find(order.begin(), order.end(), entry);
    // An entry outside the visible bands is left where it is.
    if (at == order.end()) {
        return;
    }
    const std::size_t start = static_cast<std::size_t>(at - order.begin());
    // Entries disabled in graphic mode are passed over.
    for (std::size_t step = 1; step <= order.size(); ++step) {
        // The modulo wraps from the last gain entry to the first frequency entry: with 5 visible
        // bands there are 15 entries, and step 1 from index 14 gives index 0. At the last step the
        // index comes back to the entry itself.
        NumEdit* next = order[(start + step) % order.size()];
        if (next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool EqPanelKeys::HandleKey(QObject* watched, int key) {
    auto* entry = qobject_cast<NumEdit*>(watched);
    const int fader = BandOfFader(watched);
    const int visible = panel_.VisibleBands();
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right: {
            // Left and Right from anything but a fader are not consumed, so the watched widget
            // still receives them.
            if (fader < 0) {
                return false;
            }
            const int step = key == Qt::Key_Left ? -1 : 1;
            // Adding visible keeps the sum non-negative before the modulo: with 5 visible bands,
            // Left from band 0 gives (0 - 1 + 5) % 5 = 4.
            const int next = (fader + step + visible) % visible;
            panel_.Band(next).fader->SetFocusMark();
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (entry != nullptr) {
                FocusEntryAfter(entry);
            } else {
                // Enter on a fader moves the focus to the panel itself.
                panel_.setFocus(Qt::OtherFocusReason);
            }
            return true;
        case Qt::Key_Escape:
            panel_.setFocus(Qt::OtherFocusReason);
            return true;
        case Qt::Key_Tab:
            // Tab is consumed only from the last visible band's gain entry; from anywhere else it
            // goes on to Qt's normal focus chain.
            if (entry != nullptr && entry == panel_.Band(visible - 1).gain) {
                view_.Strips().FocusFirstGain();
                return true;
            }
            return false;
        default:
            return false;
    }
}
