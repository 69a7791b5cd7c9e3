#pragma once

#include <QHash>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <array>
#include <vector>

#include "dsp/Geometry.h"
#include "graph/CurveOutline.h"
#include "graph/CurvePlot.h"
#include "graph/FilterDragState.h"
#include "graph/FilterFollowers.h"
#include "graph/FilterPlot.h"
#include "model/DataDefine.h"

class CFilter;
class OverlaySet;
class CKTV_Data;
class CKTV_OutData;
class CKTVEQ;

// The frequency-response graph of the main view: the current output channel's curve in its colour,
// the curves of the channels chosen for comparison in gray, a handle per band and crossover that
// the user drags, the bandwidth handles of the peaking band under the pointer and a caption with one
// filter's values. Every drag edits the filter through its setters at once; the view hears of it by
// filterMoved(index, selectionId) (index 31 the high-pass, 32 the low-pass, else the band), at most
// once per kGraphTimerMs however fast the pointer moves; the view takes it queued, as a posted event.
//
// A view binds it in this order: place it (the plot geometry follows the size it has then), Attach
// (once), then SelectOutput for each channel selection.
class CFStatic : public QWidget {
    Q_OBJECT

public:
    static constexpr int kGridLines = 27;  // 20, 30 .. 100, 200 .. 1000, 2000 .. 10000 Hz
    using GridX = std::array<int, kGridLines>;

    explicit CFStatic(QWidget* parent = nullptr);
    ~CFStatic() override;

    // Binds the program record: fixes the plot geometry from the current size and starts the
    // notification timer.
    void Attach(CKTV_Data& program);
    // Shows output channel 0..7.
    void SelectOutput(int index);
    void SetViewMode(int mode);
    // Draws again; index >= 0 shows that filter's caption whatever the pointer does, -1 the caption
    // of the filter under the pointer.
    void Redraw(int index);
    // Measurements, targets and predicted results drawn over each channel's curve; none: nothing.
    // The set must outlive the control's use of it.
    void SetOverlays(const OverlaySet* overlays);
    // Channels whose curves are drawn in gray beside the current one (all off at start).
    void SetCurveVisible(int channel, bool visible);
    bool IsCurveVisible(int channel) const;

    int ViewMode() const { return viewMode_; }
    int Channel() const { return channel_; }
    int SelectionId() const { return selectionId_; }
    int SelectedIndex() const { return selectedIndex_; }
    int IndexUnderPointer() const { return indexUnderPointer_; }
    // Index of the filter under the pointer or being dragged, -1 for none.
    int HotIndex() const { return hotIndex_; }
    CFilter* HotFilter() const;
    bool IsHot() const { return hot_; }
    bool IsPending() const { return pending_; }
    const dsp::Rect& PlotRect() const { return plot_; }
    // Where each filter's handles and caption sit on the plot.
    const FilterPlot& Plot() const { return filterPlot_; }
    // Output channel c's curve in pixels, brought up to date with its EQ set.
    const CurvePlot& Curve(int channel) const;
    // The controls that follow a filter while the graph drags it.
    FilterFollowers& Followers() { return followers_; }
    const GridX& GridXs() const { return gridX_; }
    // Drag state of filter i of the current channel's EQ set.
    const FilterDragState& DragState(int i) const;
    // True when filter i of the current channel has a handle on the plot.
    bool IsShown(int i) const;

    // The notification timer's work, also for tests that drive time themselves.
    void OnNotifyTimer();
    QTimer& NotifyTimer() { return timer_; }

signals:
    void filterMoved(int index, int selectionId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CKTVEQ* CurrentEQ() const;
    void PointerMove(dsp::Point p);
    void ButtonDown(dsp::Point p);
    void ButtonUp();
    void Scan(dsp::Point p);
    void DragStep(bool changed);
    int LimitFor(const CFilter& f) const;
    void UpdateCursor();

    void BuildBases();
    void PaintBackground(QPainter& p) const;
    void PaintOutputPlot(QPainter& p) const;
    void PaintBlankPlot(QPainter& p) const;
    bool IsOverlaid(int channel) const;
    const QPixmap& Layer() const;
    void PaintCurrentCurve(QPainter& p) const;
    void PaintHandles(QPainter& p) const;
    const QPixmap& HandleSprite(const QString& label, Qt::Alignment align) const;
    void PaintWidthHandles(QPainter& p) const;
    void PaintCaption(QPainter& p) const;

    const OverlaySet* overlays_ = nullptr;
    CKTV_Data* program_ = nullptr;
    CKTV_OutData* current_ = nullptr;
    int channel_ = -1;
    int hotIndex_ = -1;
    int selectedIndex_ = -1;
    int viewMode_ = 0;
    int selectionId_ = 0;
    int indexUnderPointer_ = 0;
    dsp::Rect client_;
    dsp::Rect plot_;
    GridX gridX_{};
    bool hot_ = false;
    bool pending_ = false;
    std::array<bool, kOutputChannels> curveVisible_{};
    std::vector<FilterDragState> drag_;
    FilterPlot filterPlot_;
    FilterFollowers followers_;
    // Each output channel's curve in pixels, mapped when its summed response changes.
    mutable std::array<CurvePlot, kOutputChannels> curves_;
    QTimer timer_;
    // Background and empty plot of each view mode, drawn once for the fixed geometry.
    QPixmap outputBase_;
    QPixmap blankBase_;
    // A handle's disc with its label, by label and alignment.
    mutable QHash<QString, QPixmap> handleSprites_;
    // Each channel's curve line, stroked when its points change.
    mutable std::array<CurveOutline, kOutputChannels> outlines_;
    // Background with the gray curves, and what it was drawn from.
    struct LayerKey {
        int viewMode = -1;
        std::array<bool, kOutputChannels> shown{};
        std::array<std::uint64_t, kOutputChannels> versions{};
        bool operator==(const LayerKey&) const = default;
    };
    mutable QPixmap layer_;
    mutable LayerKey layerKey_;
    mutable bool layerBuilt_ = false;
};
