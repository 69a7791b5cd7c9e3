/*
 * Lays out the EQ panel. Band geometry comes from one column's row table, shifted 32 pixels per
 * band, and ScaleY turns a gain in dB into a y position on the fader's travel. Build uses both to
 * describe the background: left-column captions and dB marks, shaded odd columns, and wells and
 * ticks for each band. In the short set it also places a note over the unused columns. Surface
 * builds the 31-band and 15-band layouts once each.
 */
#include "skin/EqPanelLayout.h"

#include <array>
#include <cmath>

namespace {

constexpr int kFirstColumnX = 52;
constexpr int kColumnWidth = 32;
constexpr int kFaderMargin = 2;
constexpr int kThumbHeight = 10;

// Row rectangles of band 0's column, in BandSlot order.
constexpr std::array<QRect, static_cast<int>(BandSlot::Count)> kRows = {{
    {kFirstColumnX + 1, 4, 30, 16},    // Number
    {kFirstColumnX + 1, 22, 30, 18},   // Frequency
    {kFirstColumnX + 1, 42, 30, 18},   // Q
    {kFirstColumnX + 1, 62, 30, 18},   // Gain
    {kFirstColumnX + 4, 84, 24, 128},  // Fader
    {kFirstColumnX + 1, 215, 30, 18},  // Bypass
}};

// The dB values of the scale marks, from top to bottom. They are used for the left-column numbers
// and for the ticks beside every fader.
constexpr std::array<int, 5> kScaleMarks = {20, 10, 0, -10, -20};

SurfaceLayout Build(int bands) {
    SurfaceLayout s;
    s.size = EqPanelLayout::kSize;
    s.base = SurfaceBase::Panel;
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;

    // Row labels in the left column.
    const std::array<std::pair<BandSlot, TextId>, 5> rowLabels = {
        {{BandSlot::Number, TextId::LabelEqBand},
         {BandSlot::Frequency, TextId::LabelEqFrequency},
         {BandSlot::Q, TextId::LabelEqQ},
         {BandSlot::Gain, TextId::LabelEqGain},
         {BandSlot::Bypass, TextId::LabelEqBypass}}};
    for (const auto& [slot, text] : rowLabels) {
        const QRect r = EqPanelLayout::Band(0, slot);
        s.Label({6, r.y(), 44, r.height()}, text, left, LabelStyle::Caption);
    }
    for (int mark : kScaleMarks) {
        const int y = EqPanelLayout::ScaleY(mark);
        // Positive marks get an explicit plus sign, so the column reads +20, +10, 0, -10, -20.
        // Each 14-pixel label is centred on its mark's y.
        const QString text = mark > 0 ? QString("+%1").arg(mark) : QString::number(mark);
        s.Literal({6, y - 7, 42, 14}, text, right, LabelStyle::Scale);
    }
    s.Line({51, 2, 51, 235}, Ink::Border);

    for (int band = 0; band < bands; ++band) {
        const QRect column = EqPanelLayout::Column(band);
        // Bands 1, 3, 5 and so on get a shade, kept 2 pixels clear of the panel's top and bottom.
        if (band % 2 == 1) {
            s.Shade(column.adjusted(0, 2, 0, -2));
        }
        for (BandSlot slot : {BandSlot::Frequency, BandSlot::Q, BandSlot::Gain}) {
            s.Well(EqPanelLayout::Band(band, slot));
        }
        // Scale marks on both sides of the fader, the 0 dB mark in the accent's dark tone.
        const QRect fader = EqPanelLayout::Band(band, BandSlot::Fader);
        for (int mark : kScaleMarks) {
            const int y = EqPanelLayout::ScaleY(mark);
            const Ink ink = mark == 0 ? Ink::Zero : Ink::Tick;
            // Each tick runs from the column's edge to 5 pixels into the fader. For band 0 the
            // left tick spans x 53 to 61 and the right one spans 74 to 82.
            s.Line({column.x() + 1, y, fader.x() + 5, y}, ink);
            s.Line({fader.right() - 5, y, column.right() - 1, y}, ink);
        }
    }
    if (bands < EqPanelLayout::kBands) {
        const QRect first = EqPanelLayout::Column(bands);
        const QRect last = EqPanelLayout::Column(EqPanelLayout::kBands - 1);
        // With 15 bands, the note covers columns 15 to 30, inset by 8 pixels: x 540 and width 1043
        // - 532 - 16 = 495.
        const QRect rest(first.x() + 8, 40, last.right() - first.x() - 16, 150);
        s.Label(rest, TextId::LabelEq15Band, Qt::AlignCenter, LabelStyle::Note);
    }
    return s;
}

}  // namespace

QRect EqPanelLayout::Column(int band) {
    if (band < 0 || band >= kBands) {
        return {};
    }
    return {kFirstColumnX + band * kColumnWidth, 0, kColumnWidth, kSize.height()};
}

QRect EqPanelLayout::ModeButton() {
    const QRect number = kRows[static_cast<std::size_t>(BandSlot::Number)];
    return {3, number.y() - 1, kFirstColumnX - 6, number.height() + 2};
}

QRect EqPanelLayout::Band(int band, BandSlot slot) {
    const int i = static_cast<int>(slot);
    if (band < 0 || band >= kBands || i < 0 || i >= static_cast<int>(BandSlot::Count)) {
        return {};
    }
    return kRows[static_cast<std::size_t>(i)].translated(band * kColumnWidth, 0);
}

QMargins EqPanelLayout::FaderMargins() {
    return {0, kFaderMargin, 0, kFaderMargin};
}

// The thumb centre travels over the fader's height less both margins and the thumb: 128 - 4 - 10 =
// 114 pixels, starting at y 91. So +20 dB gives y 91, 0 dB gives 148 and -20 dB gives 205.
int EqPanelLayout::ScaleY(double decibels) {
    const QRect fader = kRows[static_cast<std::size_t>(BandSlot::Fader)];
    const int travel = fader.height() - 2 * kFaderMargin - kThumbHeight;
    const double fraction = (20.0 - decibels) / 40.0;
    return fader.y() + kFaderMargin + kThumbHeight / 2 + static_cast<int>(std::lround(travel * fraction));
}

const SurfaceLayout& EqPanelLayout::Surface(int bands) {
    static const SurfaceLayout full = Build(kBands);
    static const SurfaceLayout shortSet = Build(kShortBands);
    // Any count other than 15 gets the full layout.
    return bands == kShortBands ? shortSet : full;
}
