#pragma once

#include <QLabel>

#include "view/ViewPanel.h"

class CZT350View;

// A plain notice on the main view, in the current language, that the program is tuning the
// built-in simulated unit: nothing the user sets reaches a real unit. The application creates it
// only when it chose the simulated unit; it follows the view's language switches.
class SimulatedUnitNote : public QLabel, public ViewPanel {
    Q_OBJECT

public:
    explicit SimulatedUnitNote(CZT350View& view);
    ~SimulatedUnitNote() override;

    void ShowChannel(int /*channel*/) override {}
    void RefreshPanel() override {}
    void RetextPanel(int language) override;

private:
    CZT350View& view_;
};
