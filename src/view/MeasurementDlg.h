#pragma once

#include <QDialog>
#include <QPointer>

#include "graph/ChannelOverlay.h"
#include "measure/BandSetting.h"

class AutoEqDlg;
class CZT350View;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The measurement window of the current output channel: loads its measurement, chooses its target
// (flat, the car curve or a file), which overlays the graph shows and the smoothing they use, and
// offers filter import and export and auto-EQ. A modeless tool window that follows the channel
// selection; every change is told at once (overlayChanged, bandsApplied) so the graph and the
// settings follow.
class MeasurementDlg : public QDialog {
    Q_OBJECT

public:
    MeasurementDlg(CZT350View& view, OverlaySet& overlays);

    // Shows the overlays of another channel.
    void ShowChannel(int channel);
    void Retext(int language);
    int Channel() const { return channel_; }

    // The auto-EQ window while it is open.
    AutoEqDlg* AutoEq() const;

    // The actions behind the buttons, also for tests.
    void LoadMeasurement();
    void ClearMeasurement();
    void ChooseTarget(int index);
    void ImportFilters();
    void ExportFilters();
    void OpenAutoEq();

signals:
    void overlayChanged(int channel);
    // Bands were written into the channel (and its link group) through the record setters.
    void bandsApplied(int channel);

private:
    ChannelOverlay& Overlay() { return overlays_.Channel(channel_); }
    void ShowOverlay();
    void Changed();

    CZT350View& view_;
    OverlaySet& overlays_;
    int channel_ = 0;
    QLabel* channelLabel_ = nullptr;
    QLabel* measurementLabel_ = nullptr;
    QLabel* measurementPath_ = nullptr;
    QPushButton* measurementLoad_ = nullptr;
    QPushButton* measurementClear_ = nullptr;
    QLabel* targetLabel_ = nullptr;
    QComboBox* target_ = nullptr;
    QLabel* showLabel_ = nullptr;
    std::array<QCheckBox*, ChannelOverlay::kCurves> show_{};
    QLabel* smoothingLabel_ = nullptr;
    QComboBox* smoothing_ = nullptr;
    QLabel* formatLabel_ = nullptr;
    QComboBox* format_ = nullptr;
    QPushButton* import_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* autoEqButton_ = nullptr;
    QPushButton* close_ = nullptr;
    QPointer<AutoEqDlg> autoEq_;
};
