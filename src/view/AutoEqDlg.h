#pragma once

#include <QDialog>
#include <optional>

#include "graph/ChannelOverlay.h"
#include "measure/AutoEq.h"

class CZT350View;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

// Auto-EQ of one output channel against its measurement and target: the correction range, the
// largest boost, how many bands it may use, whether the current bands are the start, and the
// measurement's smoothing. Fit computes the bands and shows the deviation before and after; Apply
// writes them into the channel (and its link group) as one edit through the record setters, so the
// change tracker sends them and the graph shows the result at once.
class AutoEqDlg : public QDialog {
    Q_OBJECT

public:
    AutoEqDlg(CZT350View& view, const ChannelOverlay& overlay, int channel, QWidget* parent);

    void Retext(int language);
    // Fits with the settings shown; false (with a message) when the fit is refused.
    bool Fit();
    // Writes the fitted bands into the channel; false when nothing was fitted.
    bool Apply();

    const std::optional<measure::AutoEqResult>& Result() const { return result_; }
    QSpinBox* LowHz() const { return low_; }
    QSpinBox* HighHz() const { return high_; }
    QDoubleSpinBox* MaxBoost() const { return boost_; }
    QSpinBox* Bands() const { return bands_; }
    QCheckBox* Keep() const { return keep_; }
    QComboBox* Smoothing() const { return smoothing_; }

signals:
    void bandsApplied(int channel);

private:
    measure::AutoEqSettings Settings() const;

    CZT350View& view_;
    const ChannelOverlay& overlay_;
    int channel_;
    QLabel* rangeLabel_ = nullptr;
    QSpinBox* low_ = nullptr;
    QSpinBox* high_ = nullptr;
    QLabel* boostLabel_ = nullptr;
    QDoubleSpinBox* boost_ = nullptr;
    QLabel* bandsLabel_ = nullptr;
    QSpinBox* bands_ = nullptr;
    QCheckBox* keep_ = nullptr;
    QLabel* smoothingLabel_ = nullptr;
    QComboBox* smoothing_ = nullptr;
    QLabel* resultLabel_ = nullptr;
    QPushButton* fit_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* cancel_ = nullptr;
    std::optional<measure::AutoEqResult> result_;
};
