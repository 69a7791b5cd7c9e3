#pragma once

#include "model/LinkedEdits.h"

class CFilter;
class CZT350View;
class ComBoxBtn;
class NumEdit;
class NumSpin;

// The crossover panel of the left column: high-pass and low-pass frequency, type and slope of the
// current channel. Every edit is repeated on the same filter of the channels linked to it, and the
// two frequencies are held so that the high-pass never lies above the low-pass.
class CrossoverPanel {
public:
    enum Side { kHighPass = 0, kLowPass = 1 };
    // Slope selector: items 0..6 are slope codes 0..6 (12..48 dB/Oct), item 7 is "OFF" (code 7),
    // the labelling the curves, the EQ panel and the model's texts use.
    static constexpr int kOffItem = 7;
    static int SlopeOfItem(int item);
    static int ItemOfSlope(int slope);  // -1 when the list has no item for it

    explicit CrossoverPanel(CZT350View& view);

    void Retext(int language);
    // Every control from the current channel's filters (RefreshCrossoverPanel).
    void Refresh();

    void OnFrequency(Side side, int hz);
    void OnType(Side side, int item);
    void OnSlope(Side side, int item);
    // The graph moved a crossover handle of the current channel.
    void OnGraphMoved(Side side);

    NumEdit* Entry(Side side) const { return entry_[side]; }
    NumSpin* Spin(Side side) const { return spin_[side]; }
    ComBoxBtn* Type(Side side) const { return type_[side]; }
    ComBoxBtn* Slope(Side side) const { return slope_[side]; }

private:
    CFilter& Filter(int channel, Side side) const;
    // Applies an edit to the current channel's filter and to the same filter of its link group.
    void ForGroup(Side side, const LinkedEdits::FilterEdit& edit);
    static LinkedEdits::Crossover SideOf(Side side);
    void ShowSide(Side side);
    static int GraphItem(Side side);

    CZT350View& view_;
    NumEdit* entry_[2];
    NumSpin* spin_[2];
    ComBoxBtn* type_[2];
    ComBoxBtn* slope_[2];
};
