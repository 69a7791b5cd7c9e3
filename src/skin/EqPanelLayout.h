#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

#include "skin/SurfaceLayout.h"

// The EQ panel's band grid on its 1049 x 237 background (IDB_EQ31_* and IDB_EQ15_*). Band i
// (0..30) is one 32-pixel column; the rows are the band number, frequency, Q, gain, the gain fader
// and the bypass button. The 15-band picture has the same columns, only the first 15 drawn.
enum class BandSlot : int { Number, Frequency, Q, Gain, Fader, Bypass, Count };

class EqPanelLayout {
public:
    static constexpr QSize kSize{1049, 237};
    static constexpr int kBands = 31;
    static constexpr int kShortBands = 15;

    static QRect Band(int band, BandSlot slot);  // empty outside 0..30
    // The PEQ/GEQ button, over the band-number row's caption in the left column.
    static QRect ModeButton();
    static QRect Column(int band);

    // The gain fader (IDB_EQ_FADER, 24 x 128, thumb 22 x 10) is drawn with these margins; +20 dB
    // sits at the top. ScaleY gives the thumb centre's y on the panel for a gain in dB.
    static QMargins FaderMargins();
    static int ScaleY(double decibels);

    static const SurfaceLayout& Surface(int bands);  // 31 or 15
};
