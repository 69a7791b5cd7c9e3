#pragma once

#include <QRect>
#include <QSize>

#include "skin/SurfaceLayout.h"

// Where the main view's controls sit on its 1280 x 686 background (IDB_MAIN_EN / IDB_MAIN_ZH).
// The background paints the labels, frames and entry boxes at exactly these rectangles.
enum class MainSlot : int {
    SystemMenu,
    FileMenu,
    Connect,
    MasterOn,
    MasterFader,
    MasterEntry,
    SourceSelector,
    NoiseGateSelector,
    LayoutReset,
    Link,
    Mixer,
    Minimise,
    Close,
    HighPassFrequency,
    LowPassFrequency,
    HighPassType,
    LowPassType,
    HighPassSlope,
    LowPassSlope,
    UnitCm,
    UnitMs,
    UnitInch,
    ProgramName,
    FileTitle,
    EqReset,
    EqBypass,
    Graph,    // the response graph control
    EqPanel,  // the frame that holds the EQ panel (its background is 1049 x 237)
    Count
};

enum class StripSlot : int { Header, Fader, GainEntry, OnOff, Polarity, SpeakerType, Count };

class MainLayout {
public:
    static constexpr QSize kSize{1280, 686};
    static constexpr int kStrips = 7;
    static constexpr int kPositions = 18;  // speaker positions, controls 2700 + k and 2580 + k

    static QRect Rect(MainSlot slot);
    static QRect Strip(int channel);  // the whole strip frame, channel 0..6
    static QRect StripPart(int channel, StripSlot slot);
    static QRect CurveToggle(int channel);           // 0..6
    static QRect PositionButton(int position);       // 0..17
    static QRect DelayEntry(int position);           // 0..17
    static int PositionCaptionNumber(int position);  // the "CHn" number of a position

    // Fader geometry the background's scale marks assume (margins in pixels of the channel bitmap).
    static constexpr int kStripFaderMargin = 2;
    static constexpr int kMasterFaderMargin = 2;

    static const SurfaceLayout& Surface();
};
