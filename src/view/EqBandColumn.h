#pragma once

class BitmapSlider;
class FontStatic;
class NumEdit;
class NumSpin;
class QWidget;
class XPButton;

// The controls of one band column of the EQ panel: the band number, the frequency, Q and gain
// entries with their hidden spins, the gain fader and the "BY" button. The panel owns the widgets
// (they are its children); the column only groups them.
struct EqBandColumn {
    FontStatic* label = nullptr;
    NumEdit* frequency = nullptr;
    NumSpin* frequencySpin = nullptr;
    NumEdit* q = nullptr;
    NumSpin* qSpin = nullptr;
    NumEdit* gain = nullptr;
    NumSpin* gainSpin = nullptr;
    BitmapSlider* fader = nullptr;
    XPButton* bypass = nullptr;

    // Builds the column's controls on the panel at the skin's places, the fader at 0 dB.
    static EqBandColumn Build(QWidget* panel, int band);
    // The entries' font size: the largest that fits the widest value in a band column.
    static int EntryPixels();

    // Pictures of the fader and the "BY" button for the language.
    void Reskin(int language) const;
    void SetVisible(bool visible) const;
    // The band number in red while the band is the one last edited, grey otherwise.
    void ShowHighlighted(bool highlighted) const;
};
