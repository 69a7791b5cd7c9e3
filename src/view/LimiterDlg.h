#pragma once

#include <QDialog>
#include <QPoint>
#include <array>

class BitmapSlider;
class CZT350View;
class NumEdit;
class NumSpin;
class XPButton;

// The input mixer: a modeless tool window with a cell per high-level input (rows, inputs 1..4)
// and output (columns CH1..CH6 and CH7/8), each a fader with a level entry 0..100. An edit stores
// the output's mix levels at once (SetMixA, or SetMixB for rows 9 and up), which the change
// tracker sends. It is dragged by its top band and closed with its close button, which asks its
// owner (CloseRequested) to destroy it.
class LimiterDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 4;

    LimiterDlg(CZT350View& view, int currentChannel);

    // Every cell from the output records' mix levels.
    void RefreshCells();
    void Retext(int language);

    BitmapSlider* Fader(int column, int row) const { return Cell(column, row).fader; }
    NumEdit* Entry(int column, int row) const { return Cell(column, row).entry; }
    NumSpin* Spin(int column, int row) const { return Cell(column, row).spin; }
    XPButton* CloseButton() const { return close_; }
    int OpeningChannel() const { return openingChannel_; }
    bool IsDragging() const { return dragging_; }

signals:
    void CloseRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape does not hide the window: only the close button ends it.
    void reject() override {}

private:
    struct CellControls {
        BitmapSlider* fader = nullptr;
        NumEdit* entry = nullptr;
        NumSpin* spin = nullptr;
    };
    const CellControls& Cell(int column, int row) const {
        return cells_[static_cast<std::size_t>(column * kRows + row)];
    }
    void StoreColumn(int column, int row);
    void FocusNextEntry(const QObject* from);

    CZT350View& view_;
    int openingChannel_ = 0;
    std::array<CellControls, kColumns * kRows> cells_{};
    XPButton* close_ = nullptr;
    bool dragging_ = false;
    QPoint grab_;
};
