#pragma once

#include "view/SourceSlotDlg.h"

// The sound-effect save dialog ("Source Save" / "音效保存"): a click on a slot stores the live
// settings there under a name; the two option buttons choose what the file button writes, the
// current program (".dsps") or the six slots read back from the unit (".dspa").
class SourceSaveDlg : public SourceSlotDlg {
    Q_OBJECT

public:
    SourceSaveDlg(CZT350View& view, DialogCommands& commands);

    XPButton* ProgramOption() const { return program_; }
    XPButton* AllSlotsOption() const { return allSlots_; }
    bool AllSlotsChosen() const;

protected:
    void OnSlotClicked(int slot) override;
    void OnFileButton() override;
    void OnMenuSave(int slot) override;
    void RetextOwn(int language) override;

private:
    void Choose(XPButton* option);

    XPButton* program_ = nullptr;
    XPButton* allSlots_ = nullptr;
};
