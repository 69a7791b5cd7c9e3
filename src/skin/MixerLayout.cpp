/*
 * Computes where the mixer's faders, number entries, close button and drag band sit, and describes
 * the background drawn behind them. Columns start at x 88 with a 96-pixel pitch, and the last
 * column is 116 wide. Rows start at y 58 with a 42-pixel pitch. Build and the public rectangle
 * methods both derive from ColumnRect and RowRect, so each well that Build paints lies exactly
 * under the Entry control it frames. Surface builds the layout once, on its first call.
 */
#include "skin/MixerLayout.h"

namespace {

constexpr int kLabelWidth = 80;
constexpr int kFirstX = 88;
constexpr int kColumnWidth = 96;
constexpr int kWideColumnWidth = 116;
constexpr int kHeaderY = 34;
constexpr int kFirstRowY = 58;
constexpr int kRowPitch = 42;

bool Visible(int column, int row) {
    return column >= 0 && column < MixerLayout::kColumns && row >= 0 && row < MixerLayout::kRows;
}

QRect ColumnRect(int column) {
    // Column 6 has x = 88 + 6 × 96 = 664 and width 116, so its right edge is 779. The height is 58
    // − 34 + 4 × 42 = 192.
    const int width = column == MixerLayout::kColumns - 1 ? kWideColumnWidth : kColumnWidth;
    return {kFirstX + column * kColumnWidth, kHeaderY, width,
            kFirstRowY - kHeaderY + MixerLayout::kRows * kRowPitch};
}

QRect RowRect(int row) {
    return {8, kFirstRowY + row * kRowPitch, MixerLayout::kSize.width() - 16, kRowPitch};
}

SurfaceLayout Build() {
    SurfaceLayout s;
    s.size = MixerLayout::kSize;
    s.base = SurfaceBase::Dialog;
    s.Decoration({0, 0, MixerLayout::kSize.width(), MixerLayout::kDragBandHeight}, Decor::TitleBand);
    s.Label({14, 0, 400, MixerLayout::kDragBandHeight}, TextId::LabelMixerTitle,
            Qt::AlignLeft | Qt::AlignVCenter, LabelStyle::Heading);

    // The grid runs from x 8 to the last column's right edge: 779 − 8 + 1 = 772 wide.
    const QRect grid(8, kHeaderY, ColumnRect(MixerLayout::kColumns - 1).right() - 8 + 1,
                     kFirstRowY - kHeaderY + MixerLayout::kRows * kRowPitch);
    s.Frame(grid);
    for (int column = 0; column < MixerLayout::kColumns; ++column) {
        const QRect c = ColumnRect(column);
        // Odd columns are shaded one pixel short at top and bottom, so the grid frame's border
        // stays visible.
        if (column % 2 == 1) {
            s.Shade({c.x(), c.y() + 1, c.width(), c.height() - 2});
        }
        s.Line({c.x(), c.y() + 1, c.x(), c.bottom() - 1}, Ink::Grid);
        // The header text ids must be consecutive from LabelMixerCh1, one per column.
        s.Label({c.x(), kHeaderY, c.width(), kFirstRowY - kHeaderY},
                static_cast<TextId>(static_cast<int>(TextId::LabelMixerCh1) + column), Qt::AlignCenter,
                LabelStyle::Title);
    }
    s.Line({9, kFirstRowY, grid.right() - 1, kFirstRowY}, Ink::Border);
    for (int row = 0; row < MixerLayout::kRows; ++row) {
        const QRect r = RowRect(row);
        // Row 0 gets no top line because the header separator drawn at kFirstRowY already forms
        // it.
        if (row > 0) {
            s.Line({9, r.y(), grid.right() - 1, r.y()}, Ink::Grid);
        }
        // The input text ids must likewise be consecutive from LabelMixerInput1, one per row.
        s.Label({16, r.y(), kLabelWidth - 12, r.height()},
                static_cast<TextId>(static_cast<int>(TextId::LabelMixerInput1) + row),
                Qt::AlignLeft | Qt::AlignVCenter, LabelStyle::Caption);
        for (int column = 0; column < MixerLayout::kColumns; ++column) {
            s.Well(MixerLayout::Entry(column, row));
        }
    }
    return s;
}

}  // namespace

QRect MixerLayout::Fader(int column, int row) {
    if (!Visible(column, row)) {
        return {};
    }
    const QRect c = ColumnRect(column);
    const int width = column == kColumns - 1 ? 80 : 62;
    // Fader(0, 0) gives {91, 72, 62, 14}. Column 6 uses the 80-wide fader starting at 667.
    return {c.x() + 3, RowRect(row).y() + 14, width, 14};
}

QRect MixerLayout::Entry(int column, int row) {
    if (!Visible(column, row)) {
        return {};
    }
    const QRect f = Fader(column, row);
    // The entry sits 3 pixels right of the fader and 2 pixels higher. For cell (0, 0) this is x
    // 155 to 182, which clears the next column at 184.
    return {f.right() + 3, f.y() - 2, 28, 18};
}

QRect MixerLayout::Close() {
    return {kSize.width() - 26, 5, 20, 20};
}

QRect MixerLayout::DragBand() {
    return {0, 0, kSize.width(), kDragBandHeight};
}

const SurfaceLayout& MixerLayout::Surface() {
    static const SurfaceLayout surface = Build();
    return surface;
}
