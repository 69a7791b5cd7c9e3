#pragma once

class NumSpin;

// Values read from the unit or a file are shown as they are when they fit a control's range; one
// that does not (a damaged block) is shown at the nearest end instead of raising the control's
// "Data err" box on every refresh. The record keeps what it holds.
class ControlValues {
public:
    static void ShowInSpin(NumSpin& spin, int value);
    static int Clamp(int value, int minimum, int maximum);
};
