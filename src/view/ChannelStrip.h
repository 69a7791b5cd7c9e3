#pragma once

class BitmapSlider;
class CKTV_OutData;
class NumEdit;
class NumSpin;
class QWidget;
class XPButton;

// The controls of one channel strip at the bottom of the main view, and its curve toggle in the
// right column. The view owns the widgets (they are its children); the strip only groups them.
struct ChannelStrip {
    int channel = 0;
    XPButton* header = nullptr;       // 6703 + i
    BitmapSlider* fader = nullptr;    // 8650 + i, position 0 at the top is 0 dB
    NumEdit* gainEntry = nullptr;     // 8630 + i
    NumSpin* gainSpin = nullptr;      // 8610 + i, hidden
    XPButton* onOff = nullptr;        // 6052 + i
    XPButton* polarity = nullptr;     // 1944 + i
    XPButton* speakerType = nullptr;  // 3400 + i
    XPButton* curveToggle = nullptr;  // 2103 + i

    // Builds the strip's controls on the view at the skin's places.
    static ChannelStrip Build(QWidget* view, int channel);

    // Shows a gain step 0..60 in the entry and on the fader.
    void ShowGain(int step) const;
    // The gain step the fader's position stands for.
    static int GainOfFaderPosition(int position);
    // On/off, polarity and gain from the record.
    void ShowRecord(const CKTV_OutData& record) const;
    // Pictures for the language (the polarity button carries words).
    void Reskin(int language) const;
};
