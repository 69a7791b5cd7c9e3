/*
 * Drives the graph control. Attach fixes the plot rectangle, grid positions, curve sizes and the
 * two base pixmaps from the widget's size at that moment. SelectOutput points the control at one
 * channel's filters and resets the per-filter drag state. Pointer moves go through PointerMove,
 * which either scans for a handle (Scan) or steps a drag through FilterDrag; each step that
 * changes a filter sets pending_, and the timer turns pending_ into at most one filterMoved per
 * tick. Painting copies a cached layer (base plus gray curves, rebuilt only when its LayerKey
 * changes), then draws the current curve, overlays, handle sprites, bandwidth handles and caption.
 * hotIndex_ is the filter the pointer last touched and hot_ whether the pointer is on one of its
 * handles now; together they drive the cursor and which handles respond.
 */
#include "graph/FStatic.h"

#include <QMouseEvent>
#include <QPainter>

#include <QPainterPath>
#include <algorithm>
#include "graph/OverlayPainter.h"

#include "controls/ControlId.h"
#include "dsp/PixelMap.h"
#include "graph/CurveOutline.h"
#include "graph/FilterDrag.h"
#include "graph/GraphIds.h"
#include "model/KTV_Data.h"
#include "model/OutputChannels.h"
#include "platform/SharedStyle.h"
#include "skin/Skin.h"

namespace {

// The loops that draw grid lines start at index 1, so the 20 Hz entry is computed into gridX_ but
// never drawn as a line.
constexpr std::array<int, CFStatic::kGridLines> kGridHz = {
    20,  30,  40,  50,   60,   70,   80,   90,   100,  200,  300,  400,  500,  600,
    700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000};

// dB scale: +20 at the top, then every 5 dB (one eighth of the plot), -20 at the bottom.
constexpr std::array<const char*, 7> kInnerDbLabels = {"+15", "+10", "+5", "0dB", "-5", "-10", "-15"};
constexpr int kDbLabelX = 6;
constexpr int kTopLabelY = 5;
constexpr int kDbLabelRise = 3;
// The plot height is cut into 8 equal steps; with +20 at the top and -20 at the bottom each step
// is 5 dB.
constexpr int kDbDivisions = 8;
constexpr int kBlankDivisions = 12;

// Frequency scale under the plot: text and its x relative to the frequency's position.
struct FrequencyLabel {
    int hz;
    const char* text;
    // dx is negative in every entry and pulls the 40-pixel text box left of the frequency's x.
    int dx;
};
constexpr std::array<FrequencyLabel, 4> kFrequencyLabels = {{
    {100, "100", -10},
    {1000, "1K", -8},
    {10000, "10K", -10},
    {20000, "20K", -15},
}};
// The "20" label sits at a fixed x instead of one taken from FreqToX.
constexpr int kFirstFrequencyLabelX = 30;
constexpr const char* kFirstFrequencyLabel = "20";

constexpr int kLabelBoxWidth = 40;

// High-pass and low-pass filters only move as a whole (no bandwidth handles), each bounded by the
// other's frequency.
bool IsCrossover(int kind) {
    return kind == kKindHighPass || kind == kKindLowPass;
}

QRect ToQRect(const dsp::Rect& r) {
    return {r.left, r.top, r.Width(), r.Height()};
}

QPen DottedPen(QRgb colour) {
    QPen pen{QColor(colour)};
    pen.setWidth(1);
    pen.setStyle(Qt::DotLine);
    return pen;
}

// fromRgba keeps the alpha byte, so a channel colour with transparency paints translucent.
QColor ArgbColour(Argb argb) {
    return QColor::fromRgba(static_cast<QRgb>(argb));
}

}  // namespace

CFStatic::CFStatic(QWidget* parent) : QWidget(parent) {
    ControlId::Assign(this, kGraphControlId);
    // Tracking delivers moves with no button held, which hover detection in PointerMove needs; the
    // timer itself starts only in Attach.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    timer_.setInterval(kGraphTimerMs);
    connect(&timer_, &QTimer::timeout, this, &CFStatic::OnNotifyTimer);
}

CFStatic::~CFStatic() = default;

void CFStatic::Attach(CKTV_Data& program) {
    program_ = &program;
    // The client rect, plot, grid, filter plot, curve sizes and base pixmaps all derive from
    // width() and height() at this call.
    client_ = {0, 0, width(), height()};
    plot_ = {client_.left + kGraphPlotMarginLeft, client_.top + kGraphPlotMarginTop,
             client_.right - kGraphPlotMarginRight, client_.bottom - kGraphPlotMarginBottom};
    for (int i = 0; i < kGridLines; ++i) {
        // FreqToX gives an offset within the plot width, so the left margin is added back to get a
        // widget x.
        gridX_[i] = dsp::FreqToX(kGridHz[i], plot_.Width()) + kGraphPlotMarginLeft;
    }
    filterPlot_ = FilterPlot(plot_.Width(), plot_.Height());
    // Every channel's curve is resized, not just the current one, because other channels are drawn
    // as gray curves too.
    for (CurvePlot& curve : curves_) {
        curve.SetPlotSize(plot_.Width(), plot_.Height());
    }
    BuildBases();
    timer_.start();
    update();
}

void CFStatic::SelectOutput(int index) {
    // Calls before Attach or with an index outside 0..7 change nothing and leave the previous
    // channel shown.
    if (program_ == nullptr || index < 0 || index >= kOutputChannels) {
        return;
    }
    channel_ = index;
    current_ = &program_->GetOutput(index);
    hotIndex_ = -1;
    hot_ = false;
    // One reset entry per filter of the new EQ set, so no hover or drag carries over; drag_ is
    // indexed by filter index, which relies on this size.
    drag_.assign(current_->GetEQ().GetCount(), FilterDragState{});
    viewMode_ = kGraphViewOutput;
    // Sent with filterMoved so the receiver knows which channel the index belongs to.
    selectionId_ = kGraphSelectionOutputBase + index;
    UpdateCursor();
    Redraw(-1);
}

void CFStatic::SetViewMode(int mode) {
    viewMode_ = mode;
    Redraw(-1);
}

void CFStatic::Redraw(int index) {
    // The index holds until the next Redraw; drag steps and scans pass -1, so pointer activity
    // returns the caption to the hot filter.
    selectedIndex_ = index;
    update();
}

void CFStatic::SetOverlays(const OverlaySet* overlays) {
    // Only the pointer is kept.
    overlays_ = overlays;
    update();
}

void CFStatic::SetCurveVisible(int channel, bool visible) {
    if (channel >= 0 && channel < kOutputChannels) {
        // No repaint here; the change shows at the next paint, when Layer finds a different key.
        curveVisible_[channel] = visible;
    }
}

bool CFStatic::IsCurveVisible(int channel) const {
    return channel >= 0 && channel < kOutputChannels && curveVisible_[channel];
}

CKTVEQ* CFStatic::CurrentEQ() const {
    return current_ != nullptr ? &current_->GetEQ() : nullptr;
}

CFilter* CFStatic::HotFilter() const {
    CKTVEQ* eq = CurrentEQ();
    return eq != nullptr && hotIndex_ >= 0 ? &eq->GetFilter(hotIndex_) : nullptr;
}

const CurvePlot& CFStatic::Curve(int channel) const {
    // const yet it refreshes the mutable CurvePlot, which remaps only when the EQ object or its
    // curve version changed; at() throws std::out_of_range outside 0..7.
    CurvePlot& curve = curves_.at(static_cast<std::size_t>(channel));
    if (program_ != nullptr) {
        curve.Update(program_->GetOutput(channel).GetEQ());
    }
    return curve;
}

const FilterDragState& CFStatic::DragState(int i) const {
    return drag_.at(static_cast<std::size_t>(i));
}

bool CFStatic::IsShown(int i) const {
    // Channels 6 and 7 use their first bands only; the others have no handle (nor can one be hit).
    const CKTVEQ* eq = CurrentEQ();
    if (eq == nullptr || i < 0 || i >= eq->GetCount()) {
        return false;
    }
    // Indices from BandsInUse up to GetBandCount are hidden, those at or past GetBandCount always
    // shown: with 4 bands in use of 31, indices 4..30 are hidden.
    return !(i >= OutputChannels::BandsInUse(channel_) && i < eq->GetBandCount());
}

// ---- Notification -------------------------------------------------------------------------------

void CFStatic::OnNotifyTimer() {
    // However many changed drag steps came since the last tick, one signal goes out, carrying the
    // index last found under the pointer.
    if (pending_) {
        pending_ = false;
        emit filterMoved(indexUnderPointer_, selectionId_);
    }
}

// ---- Pointer ------------------------------------------------------------------------------------

void CFStatic::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        ButtonDown({event->position().toPoint().x(), event->position().toPoint().y()});
    }
}

void CFStatic::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    PointerMove({at.x(), at.y()});
}

void CFStatic::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        ButtonUp();
    }
}

void CFStatic::ButtonDown(dsp::Point p) {
    // Focus is taken even in the blank view and when no drag starts.
    setFocus(Qt::MouseFocusReason);
    if (viewMode_ == kGraphViewBlank) {
        return;
    }
    CFilter* f = HotFilter();
    if (f == nullptr || !hot_) {
        // Only the handle under the pointer takes hold; a stale hover must not start a drag.
        return;
    }
    // The drag that begins follows the hover flags PointerMove left: a band hover grabs the whole
    // filter, a left or right hover on a peaking filter arms that bandwidth side.
    FilterDragState& s = drag_[hotIndex_];
    if (s.bandHover) {
        s.bandDrag = true;
        FilterDrag::GrabBand(filterPlot_, *f, s, p);
    } else if (f->GetKind() == kKindPeaking) {
        if (s.leftHover) {
            s.leftDrag = true;
        } else if (s.rightHover) {
            s.rightDrag = true;
        }
    }
}

void CFStatic::ButtonUp() {
    // The hovered part is released and hot_ dropped; hotIndex_ stays, so the filter keeps its
    // caption and bandwidth handles.
    if (HotFilter() != nullptr) {
        FilterDragState& s = drag_[hotIndex_];
        if (s.bandHover) {
            s.ClearAll();
            hot_ = false;
        } else {
            if (s.leftHover) {
                s.ClearLeft();
                hot_ = false;
            }
            if (s.rightHover) {
                s.ClearRight();
                hot_ = false;
            }
        }
    }
    UpdateCursor();
}

void CFStatic::DragStep(bool changed) {
    // Repaints on every step but only marks a notification when FilterDrag reports a change, so a
    // step that alters nothing sends nothing.
    if (changed) {
        pending_ = true;
    }
    Redraw(-1);
}

int CFStatic::LimitFor(const CFilter& f) const {
    // A high-pass is bounded by the low-pass frequency and a low-pass by the high-pass's; current_
    // must be set, which PointerMove checks before calling.
    return f.GetKind() == kKindHighPass ? current_->GetLowPass().GetFrequency()
                                        : current_->GetHighPass().GetFrequency();
}

void CFStatic::PointerMove(dsp::Point p) {
    if (viewMode_ != kGraphViewOutput || current_ == nullptr) {
        return;
    }
    CFilter* f = HotFilter();
    if (f == nullptr) {
        Scan(p);
        UpdateCursor();
        return;
    }
    FilterDragState& s = drag_[hotIndex_];
    const dsp::FilterBoxes boxes = filterPlot_.Boxes(*f);
    const bool inHandle = boxes.handle.Contains(p);

    // A crossover has only its band handle: while it is hovered or dragged the filter stays hot,
    // and leaving it without a drag drops hotIndex_ too.
    if (IsCrossover(f->GetKind())) {
        if (inHandle || s.bandDrag) {
            if (s.bandDrag) {
                DragStep(FilterDrag::DragCrossover(filterPlot_, *f, s, p, LimitFor(*f), followers_));
            }
            hot_ = true;  // the drag goes on outside the handle
        } else {
            hotIndex_ = -1;
            hot_ = false;
        }
        UpdateCursor();
        return;
    }

    // The order lets a running drag win: outside the handle the band keeps following the pointer,
    // inside it the handle is hovered and moved.
    if (!inHandle && s.bandDrag) {
        DragStep(FilterDrag::DragBand(filterPlot_, *f, s, p, followers_));
        hot_ = false;
    } else if (inHandle) {
        s.bandHover = true;
        s.leftHover = s.rightHover = false;
        if (s.bandDrag) {
            DragStep(FilterDrag::DragBand(filterPlot_, *f, s, p, followers_));
        }
        hot_ = true;
    } else if (f->GetGraphic() || f->GetKind() != kKindPeaking) {
        // Only a parametric peaking band has bandwidth handles.
        Scan(p);
    } else if (!boxes.leftWidth.Contains(p) && s.leftDrag) {
        DragStep(FilterDrag::DragBandwidth(filterPlot_, *f, s, p.x));
        hot_ = false;
    } else if (boxes.leftWidth.Contains(p)) {
        s.leftHover = true;
        s.bandHover = s.rightHover = s.rightDrag = false;
        if (s.leftDrag) {
            DragStep(FilterDrag::DragBandwidth(filterPlot_, *f, s, p.x));
        }
        hot_ = true;
    } else if (!boxes.rightWidth.Contains(p) && s.rightDrag) {
        DragStep(FilterDrag::DragBandwidth(filterPlot_, *f, s, p.x));
        hot_ = false;
    } else if (boxes.rightWidth.Contains(p)) {
        s.rightHover = true;
        s.bandHover = s.leftHover = s.leftDrag = false;
        if (s.rightDrag) {
            DragStep(FilterDrag::DragBandwidth(filterPlot_, *f, s, p.x));
        }
        hot_ = true;
    } else {
        Scan(p);
    }
    UpdateCursor();
}

void CFStatic::Scan(dsp::Point p) {
    // Dereferenced unchecked, so a channel must be selected; PointerMove checks current_ first.
    CKTVEQ& eq = *CurrentEQ();
    // The first shown filter whose handle contains the point wins, so where handles overlap the
    // lowest index is picked, the one PaintHandles draws on top.
    for (int i = 0; i < eq.GetCount(); ++i) {
        if (!IsShown(i) || !filterPlot_.Boxes(eq.GetFilter(i)).handle.Contains(p)) {
            continue;
        }
        if (hotIndex_ >= 0 && hotIndex_ != i) {
            drag_[hotIndex_].ClearAll();  // hovers of the filter the pointer left
        }
        hotIndex_ = i;
        drag_[i].bandHover = true;
        indexUnderPointer_ = i;
        Redraw(-1);
        hot_ = true;
        return;
    }
    hot_ = false;  // the last hot filter stays, with its caption and bandwidth handles
}

void CFStatic::UpdateCursor() {
    setCursor(hot_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// ---- Painting -----------------------------------------------------------------------------------

void CFStatic::BuildBases() {
    // Cleared first so the next Layer() rebuilds from the new bases even with an unchanged key; an
    // empty size leaves both bases null.
    layerBuilt_ = false;
    const QSize size(client_.Width(), client_.Height());
    if (size.isEmpty()) {
        return;
    }
    // Drawn at the window's pixel density: a scaled window keeps a sharp grid and sharp labels.
    const qreal ratio = devicePixelRatioF();
    // The pixmap holds size times ratio device pixels, e.g. 400x200 at ratio 1.5 gives 600x300,
    // while painting stays in widget units.
    outputBase_ = QPixmap((QSizeF(size) * ratio).toSize());
    outputBase_.setDevicePixelRatio(ratio);
    outputBase_.fill(Qt::transparent);
    {
        QPainter p(&outputBase_);
        PaintBackground(p);
        PaintOutputPlot(p);
    }
    blankBase_ = QPixmap((QSizeF(size) * ratio).toSize());
    blankBase_.setDevicePixelRatio(ratio);
    blankBase_.fill(Qt::transparent);
    {
        QPainter p(&blankBase_);
        PaintBackground(p);
        PaintBlankPlot(p);
    }
}

void CFStatic::PaintBackground(QPainter& p) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(ToQRect(client_), kGraphCornerRadius, kGraphCornerRadius);

    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(SharedStyle::Arial(kGraphScalePixels));
    p.setPen(QColor(kGraphScaleText));
    const int lineHeight = p.fontMetrics().height();
    auto label = [&](int x, int y, const char* text) {
        p.drawText(QRect(x, y, kLabelBoxWidth, lineHeight), Qt::AlignLeft | Qt::AlignTop, text);
    };
    const int h = plot_.Height();
    label(kDbLabelX, client_.top + kTopLabelY, "+20");
    for (int k = 1; k <= static_cast<int>(kInnerDbLabels.size()); ++k) {
        // Inner labels sit at y = h/8*k + 3 in integer pixels from the client top: with h 240 the
        // +15 label is at 33 and 0dB at 123.
        label(kDbLabelX, h / kDbDivisions * k + kDbLabelRise, kInnerDbLabels[k - 1]);
    }
    // The bottom label sits at the plot height, not at plot_.bottom.
    label(kDbLabelX, h, "-20");
    label(kFirstFrequencyLabelX, plot_.bottom, kFirstFrequencyLabel);
    for (const FrequencyLabel& f : kFrequencyLabels) {
        // x is the frequency's position plus the left margin plus dx, e.g. 1K at FreqToX(1000) +
        // margin - 8.
        label(dsp::FreqToX(f.hz, plot_.Width()) + kGraphPlotMarginLeft + f.dx, plot_.bottom, f.text);
    }
    p.restore();
}

void CFStatic::PaintOutputPlot(QPainter& p) const {
    p.save();
    const QRect plot = ToQRect(plot_);
    p.fillRect(plot, Qt::black);
    // The clip keeps the logo artwork inside the plot.
    p.setClipRect(plot);
    // Faint enough that its artwork is never taken for a curve.
    p.setOpacity(kGraphLogoOpacity);
    p.drawPixmap(kGraphLogoX, kGraphLogoY, Skin::Pixmap(IDB_GRAPH_LOGO, g_nLanguage.load()));
    p.setOpacity(1.0);
    p.setClipping(false);
    p.setPen(DottedPen(kGraphGrid));
    // drawRect with a one-pixel pen covers one pixel past right and bottom; shrinking by one keeps
    // the border inside the plot.
    p.drawRect(plot.adjusted(0, 0, -1, -1));
    for (int i = 1; i < kGridLines; ++i) {
        p.drawLine(gridX_[i], plot_.top, gridX_[i], plot_.bottom);
    }
    const double h = plot_.Height();
    for (int k = 1; k <= kDbDivisions; ++k) {
        // Line k sits at top + h*k/8 truncated: with h 240 every 30 pixels, the eighth at top +
        // 240.
        const int y = plot_.top + static_cast<int>(h / kDbDivisions * k);
        p.drawLine(plot_.left, y, plot_.right, y);
    }
    p.restore();
}

void CFStatic::PaintBlankPlot(QPainter& p) const {
    p.save();
    const QRect plot = ToQRect(plot_);
    p.fillRect(plot, Qt::black);
    QPen border{QColor(kGraphBlankBorder)};
    border.setWidth(kGraphBlankBorderPen);
    border.setJoinStyle(Qt::MiterJoin);
    // The wide pen is centred on the rect edge; the clip cuts its outer half so the border stays
    // inside the plot.
    p.setClipRect(plot);
    p.setPen(border);
    p.drawRect(plot);
    p.setPen(QColor(kGraphBlankGrid));
    for (int i = 1; i < kGridLines; ++i) {
        p.drawLine(gridX_[i], plot_.top, gridX_[i], plot_.bottom);
    }
    const double h = plot_.Height();
    for (int k = 1; k <= kDbDivisions; ++k) {
        // Spacing is h/12 with 8 lines: with h 240 they fall every 20 pixels down to 160, two
        // thirds of the way.
        const int y = plot_.top + static_cast<int>(h / kBlankDivisions * k);
        p.drawLine(plot_.left, y, plot_.right, y);
    }
    p.restore();
}

void CFStatic::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Before Attach there is nothing to draw but black.
    if (program_ == nullptr) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    p.drawPixmap(0, 0, Layer());
    // The layer shows in every view mode; curve, overlays, handles and caption need the output
    // view and a channel, drawn in this order so the caption ends on top.
    if (viewMode_ != kGraphViewOutput || current_ == nullptr) {
        return;
    }
    PaintCurrentCurve(p);
    if (overlays_ != nullptr) {
        // Computed from the channel's response at every paint, so they follow every edit.
        OverlayPainter::Paint(p, overlays_->Channel(channel_), current_->GetResponseDb(), plot_,
                              g_nLanguage.load());
    }
    PaintHandles(p);
    PaintWidthHandles(p);
    PaintCaption(p);
}

bool CFStatic::IsOverlaid(int channel) const {
    // The current channel's own curve covers its gray twin exactly.
    return curveVisible_[channel] && !(viewMode_ == kGraphViewOutput && channel == channel_);
}

const QPixmap& CFStatic::Layer() const {
    // The background, the grid and the gray curves change far less often than the current curve:
    // they are drawn together once and copied until one of them changes.
    LayerKey key;
    // Per gray channel the key holds the outline version, which moves only when For strokes that
    // curve afresh.
    key.viewMode = viewMode_;
    for (int c = 0; c < kOutputChannels; ++c) {
        if (IsOverlaid(c)) {
            // Curve(c) brings the points up to date with the EQ before the outline is checked
            // against them.
            outlines_[c].For(Curve(c).PointsF());
            key.shown[c] = true;
            key.versions[c] = outlines_[c].Version();
        }
    }
    if (layerBuilt_ && key == layerKey_) {
        return layer_;
    }
    layer_ = viewMode_ == kGraphViewOutput ? outputBase_ : blankBase_;
    // Assigning a QPixmap shares its data; detach() copies it before painting so the base stays
    // untouched.
    layer_.detach();
    QPainter p(&layer_);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setClipRect(ToQRect(plot_));
    for (int c = 0; c < kOutputChannels; ++c) {
        if (key.shown[c]) {
            // curves_ can be read directly here: the points were refreshed just above, so For
            // returns the cached outline.
            p.fillPath(outlines_[c].For(curves_[c].PointsF()), QColor(kGraphOverlayCurve));
        }
    }
    p.end();
    layerKey_ = key;
    layerBuilt_ = true;
    return layer_;
}

void CFStatic::PaintCurrentCurve(QPainter& p) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setClipRect(ToQRect(plot_));
    // Uses the same outline cache as the gray curves, whose own copy of this channel IsOverlaid
    // leaves out in the output view.
    p.fillPath(outlines_[channel_].For(Curve(channel_).PointsF()), ArgbColour(current_->GetArgb()));
    p.restore();
}

void CFStatic::PaintHandles(QPainter& p) const {
    const CKTVEQ& eq = *CurrentEQ();
    // From the last to the first, so that lower indices lie on top.
    for (int i = eq.GetCount() - 1; i >= 0; --i) {
        if (!IsShown(i)) {
            continue;
        }
        const CFilter& f = eq.GetFilter(i);
        const QRect box = ToQRect(filterPlot_.Boxes(f).handle);
        const int kind = f.GetKind();
        // Crossovers show Hi or Lo, bands their 1-based number.
        const QString text = kind == kKindHighPass  ? QStringLiteral("Hi")
                             : kind == kKindLowPass ? QStringLiteral("Lo")
                                                    : QString::number(i + 1);
        Qt::Alignment align = Qt::AlignLeft;
        const int hz = f.GetFrequency();
        // Label alignment in the disc: left when the box ends on the plot's right edge, right at
        // or below kMinFrequency, centred below kMaxFrequency, left otherwise.
        if (box.x() + box.width() == plot_.right) {
            align = Qt::AlignLeft;
        } else if (hz <= kMinFrequency) {
            align = Qt::AlignRight;
        } else if (hz < kMaxFrequency) {
            align = Qt::AlignHCenter;
        }
        // The sprite is kGraphHandleGrow larger on each side than the hit box, so it is drawn that
        // much up and left of it.
        p.drawPixmap(box.topLeft() - QPoint(kGraphHandleGrow, kGraphHandleGrow), HandleSprite(text, align));
    }
}

const QPixmap& CFStatic::HandleSprite(const QString& label, Qt::Alignment align) const {
    // Every handle looks alike but for its label: each look is drawn once and then copied.
    const QString key = label + QLatin1Char('|') + QString::number(static_cast<int>(align));
    auto it = handleSprites_.find(key);
    if (it != handleSprites_.end()) {
        return it.value();
    }
    const int side = dsp::kBandHandleSize + 2 * kGraphHandleGrow;
    const qreal ratio = devicePixelRatioF();
    QPixmap sprite((QSizeF(side, side) * ratio).toSize());
    sprite.setDevicePixelRatio(ratio);
    sprite.fill(Qt::transparent);
    QPainter p(&sprite);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(DottedPen(kGraphHandleOutline));
    p.setBrush(QColor(kGraphHandle));
    // Inset by half a pixel so the antialiased outline falls wholly inside the sprite.
    p.drawEllipse(QRectF(0.5, 0.5, side - 1, side - 1));
    p.setFont(SharedStyle::Arial(kGraphLabelPixels));
    p.setPen(Qt::white);
    // The text box is the hit-box square inside the grown disc; TextDontClip lets a longer label
    // run past it.
    p.drawText(QRect(kGraphHandleGrow, kGraphHandleGrow, dsp::kBandHandleSize, dsp::kBandHandleSize),
               static_cast<int>(align | Qt::AlignVCenter) | Qt::TextDontClip, label);
    p.end();
    return handleSprites_.insert(key, sprite).value();
}

void CFStatic::PaintWidthHandles(QPainter& p) const {
    const CFilter* f = HotFilter();
    // Only a parametric peaking hot filter gets bandwidth handles; they stay drawn after the
    // pointer leaves, as hotIndex_ is kept.
    if (f == nullptr || f->GetKind() != kKindPeaking || f->GetGraphic()) {
        return;
    }
    const dsp::FilterBoxes boxes = filterPlot_.Boxes(*f);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QColor(kGraphHandle));
    p.setBrush(QColor(kGraphHandle));
    for (const dsp::Rect& r : {boxes.leftWidth, boxes.rightWidth}) {
        p.drawEllipse(QRectF(ToQRect(r)).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    p.restore();
}

void CFStatic::PaintCaption(QPainter& p) const {
    const CKTVEQ& eq = *CurrentEQ();
    const CFilter* f = nullptr;
    // -1 follows the hot filter, an index set by Redraw shows that filter, and any other value
    // shows no caption.
    if (selectedIndex_ == -1) {
        f = HotFilter();
    } else if (selectedIndex_ >= 0 && selectedIndex_ < eq.GetCount()) {
        f = &eq.GetFilter(selectedIndex_);
    }
    if (f == nullptr) {
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(SharedStyle::Arial(kGraphLabelPixels));
    const QString text = QString::fromStdString(filterPlot_.Caption(*f));
    const QRect box = ToQRect(filterPlot_.Boxes(*f).caption);
    // Centred across the box, on its top line: the boxes are laid out so that the text then
    // clears the handle (a low-pass's box reaches above its handle, a high-pass's below it).
    constexpr int kAlign = Qt::AlignHCenter | Qt::AlignTop;
    // A dark plate under the text keeps it readable where it crosses handles and curves.
    const QRect textRect = p.fontMetrics().boundingRect(box, kAlign, text);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, kGraphCaptionPlateAlpha));
    // The plate reaches kGraphCaptionPad past the text on each side and one pixel above and below.
    p.drawRoundedRect(QRectF(textRect).adjusted(-kGraphCaptionPad, -1, kGraphCaptionPad, 1), kGraphCaptionPad,
                      kGraphCaptionPad);
    p.setPen(Qt::white);
    p.drawText(box, kAlign | Qt::TextDontClip, text);
    p.restore();
}
