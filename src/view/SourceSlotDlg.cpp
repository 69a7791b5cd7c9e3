/*
 * Shared core of the load and save slot dialogs. The constructor creates six slot buttons and the
 * file button from the Look, routes their clicks to the subclass hooks, and registers the dialog
 * with DialogCommands under look_.state until the destructor detaches it. Retext sets the title,
 * the slot and file pictures and the subclass's own pictures, then relabels the slots from the
 * session's transfers or from the default labels. A right-click on a slot opens a Load/Save/Delete
 * menu, and paintEvent draws the language's background.
 */
#include "view/SourceSlotDlg.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>

#include "controls/BitButton.h"
#include "controls/ControlIds.h"
#include "controls/XPButton.h"
#include "link/ConnectionSession.h"
#include "link/SessionTexts.h"
#include "model/DataDefine.h"
#include "platform/SharedStyle.h"
#include "skin/Skin.h"
#include "skin/SkinIds.h"
#include "skin/TextTable.h"
#include "view/DialogCommands.h"
#include "view/FaceSkin.h"
#include "view/MenuCommand.h"
#include "view/PopupMenu.h"
#include "view/ViewIds.h"
#include "view/ZT350View.h"

SourceSlotDlg::SourceSlotDlg(CZT350View& view, DialogCommands& commands, const Look& look)
    : QDialog(&view), view_(view), commands_(commands), look_(look) {
    setFixedSize(DialogLayout::Size(look_.surface));
    // Slots count from 1: slot 1 gets button id firstSlotButton and slot 6 gets firstSlotButton +
    // 5, while slots_ is indexed slot - 1.
    for (int slot = 1; slot <= kSlots; ++slot) {
        auto* button = new BitButton(look_.firstSlotButton + slot - 1, this);
        button->setGeometry(DialogLayout::SlotButton(slot));
        button->setFont(SharedStyle::DialogFont());
        button->setFocusPolicy(Qt::NoFocus);
        // Each lambda captures slot by value, so every button reports its own number to both
        // hooks.
        connect(button, &BitButton::clicked, this, [this, slot] { OnSlotClicked(slot); });
        connect(button, &BitButton::menuRequested, this, [this, slot] { OnSlotMenu(slot); });
        slots_[static_cast<std::size_t>(slot - 1)] = button;
    }
    file_ = new XPButton(look_.fileButtonId, this);
    file_->move(DialogLayout::Rect(DialogSlot::SlotFile).topLeft());
    file_->setFocusPolicy(Qt::NoFocus);
    connect(file_, &XPButton::clicked, this, [this] { OnFileButton(); });

    // The dialog stays registered until the destructor detaches it, so DialogCommands can reach it
    // for its whole life.
    commands_.AttachSlotDialog(this, look_.state);
}

SourceSlotDlg::~SourceSlotDlg() {
    commands_.DetachSlotDialog(this);
}

BitButton* SourceSlotDlg::SlotButton(int slot) const {
    // Slots outside 1..6 give nullptr, which makes SetSlotLabel a no-op for them.
    return slot >= 1 && slot <= kSlots ? slots_[static_cast<std::size_t>(slot - 1)] : nullptr;
}

SlotTransfers* SourceSlotDlg::Transfers() const {
    ConnectionSession* session = view_.Session();
    // When the view has no session this returns nullptr, and every caller then drops its action.
    return session != nullptr ? &session->Transfers() : nullptr;
}

void SourceSlotDlg::Retext() {
    const int language = g_nLanguage.load();
    setWindowTitle(TextTable::Text(look_.title, language));
    // All six slot buttons get the same three faces of IDB_SLOT_BUTTON; only their text tells them
    // apart.
    const auto face = [language](FaceState state) {
        return Skin::Pixmap(FaceId(IDB_SLOT_BUTTON, state), language);
    };
    for (BitButton* button : slots_) {
        button->SetBitmaps(face(kFaceNormal), face(kFaceHover), face(kFacePressed));
    }
    FaceSkin::Apply(*file_, look_.fileFace, language);
    RetextOwn(language);
    RefreshLabels();
    update();
}

void SourceSlotDlg::RefreshLabels() {
    const SlotTransfers* transfers = Transfers();
    for (int slot = 1; slot <= kSlots; ++slot) {
        const std::string label =
            transfers != nullptr ? transfers->SlotLabel(slot) : DefaultSlotLabel(slot, g_nLanguage.load());
        SetSlotLabel(slot, QString::fromStdString(label));
    }
}

void SourceSlotDlg::SetSlotLabel(int slot, const QString& label) {
    if (BitButton* button = SlotButton(slot)) {
        button->setText(label);
    }
}

void SourceSlotDlg::OnSlotMenu(int slot) {
    if (slot < 1 || slot > kSlots) {
        return;
    }
    // The slot is kept so that MenuSlot still reports the last right-clicked slot after the menu
    // closes.
    menuSlot_ = slot;
    const int language = g_nLanguage.load();
    QMenu menu(this);
    MenuCommand::Add(menu, TextTable::Text(TextId::MenuSlotLoad, language), kCmdSlotMenuLoad);
    MenuCommand::Add(menu, TextTable::Text(TextId::MenuSlotSave, language), kCmdSlotMenuSave);
    MenuCommand::Add(menu, TextTable::Text(TextId::MenuSlotDelete, language), kCmdSlotMenuDelete);
    // The menu runs modally at the cursor, and the chosen action is mapped back to its command;
    // any command other than the three is ignored below.
    const int command = MenuCommand::Of(PopupMenu::Exec(menu, QCursor::pos()));
    SlotTransfers* transfers = Transfers();
    // The transfers are looked up only after the menu has closed, so without a session no menu
    // item acts.
    if (transfers == nullptr) {
        return;
    }
    switch (command) {
        case kCmdSlotMenuLoad:
            // Load from the menu passes true and skips the online check that the load dialog's
            // slot click makes.
            transfers->RecallSlot(menuSlot_, true);
            break;
        case kCmdSlotMenuSave:
            OnMenuSave(menuSlot_);
            break;
        case kCmdSlotMenuDelete:
            transfers->DeleteSlot(menuSlot_);
            break;
        default:
            break;
    }
}

void SourceSlotDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int language = g_nLanguage.load();
    // ByLanguage picks backgroundEn or backgroundZh for the language, and the picture is drawn at
    // the origin of the fixed-size dialog.
    p.drawPixmap(0, 0, Skin::Pixmap(ByLanguage(look_.backgroundEn, look_.backgroundZh, language), language));
}
