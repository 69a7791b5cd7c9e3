/*
 * Shows a fader and a level entry for each shown byte of the source volume table. Each row starts
 * from the level in the device image, read under the model lock, and every change is written back
 * the same way. A fader movement sets the hidden spin, and a committed spin value moves the fader.
 * Both paths go through Store, which skips unchanged levels and calls the changed callback after
 * the table is written. An event filter on each entry turns Enter into a move to the next shown
 * entry, and paintEvent draws the language's background bitmap.
 */
#include "view/SvolumeDLG.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "controls/BitmapSlider.h"
#include "controls/ControlIds.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "model/DeviceImage.h"
#include "model/ModelMutex.h"
#include "skin/DialogLayout.h"
#include "skin/Skin.h"
#include "skin/TextTable.h"
#include "view/ViewIds.h"

namespace {

// Takes the model lock only for this read and releases it on return, so callers such as Store can
// lock again afterwards. byte must be 0..kBytes-1.
int TableByte(int byte) {
    ModelLock lock(ModelMutex());
    return TheDeviceImage().System().sourceVolume[static_cast<std::size_t>(byte)];
}

}  // namespace

SvolumeDLG::SvolumeDLG(QWidget* parent, std::function<void()> changed)
    : QDialog(parent), changed_(std::move(changed)) {
    // The title and the bitmaps use the language current at construction.
    const int language = g_nLanguage.load();
    setWindowTitle(TextTable::Text(TextId::TitleSourceVolume, language));
    setFixedSize(DialogLayout::Size(DialogSurface::SourceVolume));

    // The sources of bytes 1 and 3 are never shown, so their controls are not built; the Enter key
    // cycles through the shown entries only.
    for (int byte = 0; byte < kBytes; ++byte) {
        if (!IsShown(byte)) {
            continue;
        }
        const VolumeControlIds& ids = kVolumeControls[static_cast<std::size_t>(byte)];
        Row& row = rows_[static_cast<std::size_t>(byte)];
        // Every control is a child of the dialog and is deleted with it. Rows of bytes that are
        // not shown keep null pointers, and FocusNextEntry relies on that.
        row.fader = new BitmapSlider(ids.fader, this);
        row.fader->SetChannelBitmaps(Skin::Pixmap(IDB_VOLUME_FADER, language),
                                     Skin::Pixmap(IDB_VOLUME_FADER_ACTIVE, language));
        row.fader->SetThumbBitmaps(Skin::Pixmap(IDB_VOLUME_THUMB, language),
                                   Skin::Pixmap(IDB_VOLUME_THUMB_ACTIVE, language));
        row.fader->SetRange(0, kSourceVolumeMax);
        row.fader->setGeometry(DialogLayout::VolumeFader(byte));
        row.fader->setFocusPolicy(Qt::ClickFocus);

        row.entry = new NumEdit(ids.entry, this);
        row.entry->SetType(kTypeLevel);
        row.entry->SetScale(1.0);
        row.entry->setMaxLength(6);
        row.entry->setAlignment(Qt::AlignCenter);
        row.entry->setGeometry(DialogLayout::VolumeEntry(byte));
        // The spin stays hidden. It holds the range 0..kSourceVolumeMax for its buddy entry, and
        // its committed signal carries typed levels.
        row.spin = new NumSpin(ids.spin, this);
        row.spin->SetBuddy(row.entry);
        row.spin->SetRange(0, kSourceVolumeMax);
        row.spin->hide();
        row.fader->SetPartner(row.entry);
        // The dialog filters the entry's events so that Enter reaches eventFilter.
        row.entry->installEventFilter(this);

        // A byte beyond the range (a damaged file) shows as the maximum instead of an error box.
        const int level = std::min(TableByte(byte), kSourceVolumeMax);
        row.fader->SetPosition(level);
        row.spin->SetValue(level);

        // Storing on both moved and settled writes the level while the user drags. Store's
        // equality check drops the repeated report of the same position.
        for (auto report : {&BitmapSlider::moved, &BitmapSlider::settled}) {
            connect(row.fader, report, this, [this, byte](int position) { OnFader(byte, position); });
        }
        connect(row.spin, &NumSpin::committed, this, [this, byte](int typed) { OnEntry(byte, typed); });
    }
}

void SvolumeDLG::OnFader(int byte, int position) {
    Row& row = rows_[static_cast<std::size_t>(byte)];
    row.spin->SetValue(position);
    Store(byte, position);
}

void SvolumeDLG::OnEntry(int byte, int level) {
    Row& row = rows_[static_cast<std::size_t>(byte)];
    row.fader->SetPosition(level);
    Store(byte, level);
}

void SvolumeDLG::Store(int byte, int level) {
    // A fader reports when it takes the focus and an entry when it is clicked: what did not change
    // is not sent.
    if (level == TableByte(byte)) {
        return;
    }
    {
        // The lock is released before the callback runs, so the callback can take it again.
        ModelLock lock(ModelMutex());
        TheDeviceImage().System().sourceVolume[static_cast<std::size_t>(byte)] =
            static_cast<std::uint8_t>(level);
    }
    if (changed_) {
        changed_();
    }
}

// Finds the row whose entry is `from`; an object that is no row's entry does nothing.
void SvolumeDLG::FocusNextEntry(const QObject* from) {
    int byte = -1;
    for (int b = 0; b < kBytes; ++b) {
        if (rows_[static_cast<std::size_t>(b)].entry == from) {
            byte = b;
        }
    }
    if (byte < 0) {
        return;
    }
    // Steps forward cyclically to the next row that has an entry. Example: from byte 4, step 1
    // wraps to byte 0. From byte 0, byte 1 has no entry, so step 2 reaches byte 2. With a single
    // shown entry, step kBytes comes back to itself.
    for (int step = 1; step <= kBytes; ++step) {
        const Row& next = rows_[static_cast<std::size_t>((byte + step) % kBytes)];
        if (next.entry != nullptr) {
            next.entry->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool SvolumeDLG::eventFilter(QObject* watched, QEvent* event) {
    // Enter in a level entry commits it (by leaving it) and moves on to the next level; it never
    // closes the dialog.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            FocusNextEntry(watched);
            // Returning true consumes the key, so the dialog's default handling of Enter never
            // sees it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SvolumeDLG::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int language = g_nLanguage.load();
    p.drawPixmap(0, 0,
                 Skin::Pixmap(ByLanguage(IDB_SOURCE_VOLUME_EN, IDB_SOURCE_VOLUME_ZH, language), language));
}
