#pragma once

#include <QObject>
#include <QPointer>

#include "graph/ChannelOverlay.h"
#include "view/ViewPanel.h"

class CZT350View;
class MeasurementDlg;

// The view's side of measurement-driven tuning: holds every output channel's overlays (restored
// from the settings at start, saved at every change), lets the graph draw the current channel's,
// and opens the measurement window from the system menu. Bands written by an import or an auto-EQ
// are shown at once in the panels and the graph.
class MeasurementHost : public QObject, public ViewPanel {
    Q_OBJECT

public:
    explicit MeasurementHost(CZT350View& view);

    void OnMeasurementCommand();
    MeasurementDlg* Dialog() const;
    OverlaySet& Overlays() { return overlays_; }

    // ViewPanel
    void ShowChannel(int channel) override;
    void RefreshPanel() override {}
    void RetextPanel(int language) override;

private:
    CZT350View& view_;
    OverlaySet overlays_;
    QPointer<MeasurementDlg> dialog_;
};
