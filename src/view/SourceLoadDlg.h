#pragma once

#include "view/SourceSlotDlg.h"

// The sound-effect load dialog ("Source Load" / "音效调用"): a click on a slot recalls it into the
// live settings while the program is online; the file button opens a program or all-slots file.
class SourceLoadDlg : public SourceSlotDlg {
    Q_OBJECT

public:
    SourceLoadDlg(CZT350View& view, DialogCommands& commands);

protected:
    void OnSlotClicked(int slot) override;
    void OnFileButton() override;
    void OnMenuSave(int slot) override;
};
