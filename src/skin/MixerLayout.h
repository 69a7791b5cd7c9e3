#pragma once

#include <QRect>
#include <QSize>

#include "skin/SurfaceLayout.h"

// The input mixer's cells on its 785 x 231 background (IDB_MIXER_EN / IDB_MIXER_ZH): output
// columns 0..6 (CH1..CH6 and CH7/8), input rows 0..3. Columns 0..5 use the 62 x 14 fader
// (IDB_MIX_FADER), column 6 the wide 80 x 14 one (IDB_MIX_WIDE_FADER); all share the 12 x 12 thumb.
class MixerLayout {
public:
    static constexpr QSize kSize{785, 231};
    static constexpr int kColumns = 7;
    static constexpr int kRows = 4;
    static constexpr int kDragBandHeight = 30;

    static QRect Fader(int column, int row);  // empty outside the visible cells
    static QRect Entry(int column, int row);
    static QRect Close();     // close button 2281, 20 x 20
    static QRect DragBand();  // the top 30 pixels
    static const SurfaceLayout& Surface();
};
