#pragma once

#include <QDialog>
#include <QString>
#include <array>

#include "skin/DialogLayout.h"
#include "skin/TextIds.h"

class BitButton;
class CZT350View;
class DialogCommands;
class SlotTransfers;
class XPButton;

// What the sound-effect load and save dialogs share: six slot buttons showing the stored names
// (or the default labels), the slot menu a right-click on a slot button opens, the file button, the
// background and title of the language. While it exists the dialog is the view's open sound-effect dialog,
// which hears of slot names arriving from the unit.
class SourceSlotDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kSlots = 6;

    ~SourceSlotDlg() override;

    BitButton* SlotButton(int slot) const;  // slot 1..6
    XPButton* FileButton() const { return file_; }
    // The slot the last right-click chose; 0 before any.
    int MenuSlot() const { return menuSlot_; }

    // Every slot button from the store: the stored name while connected, else the default.
    void RefreshLabels();
    void SetSlotLabel(int slot, const QString& label);
    // Title, pictures and labels in the current language.
    void Retext();

protected:
    struct Look {
        DialogSurface surface;
        int backgroundEn;
        int backgroundZh;
        TextId title;
        int firstSlotButton;
        int fileButtonId;
        int fileFace;
        int state;  // the view's sound-effect dialog state while this dialog runs
    };

    SourceSlotDlg(CZT350View& view, DialogCommands& commands, const Look& look);

    virtual void OnSlotClicked(int slot) = 0;
    virtual void OnFileButton() = 0;
    // "Save" of the slot menu.
    virtual void OnMenuSave(int slot) = 0;
    virtual void RetextOwn(int /*language*/) {}

    // The session's transfers; nullptr when the view has no way to a unit.
    SlotTransfers* Transfers() const;
    CZT350View& View() const { return view_; }

    void paintEvent(QPaintEvent* event) override;

private:
    void OnSlotMenu(int slot);

    CZT350View& view_;
    DialogCommands& commands_;
    Look look_;
    std::array<BitButton*, kSlots> slots_{};
    XPButton* file_ = nullptr;
    int menuSlot_ = 0;
};
