/*
 * Shows record values in spin controls, pinned into each control's range.
 */
#include "view/ControlValues.h"

#include <algorithm>

#include "controls/NumEdit.h"
#include "controls/NumSpin.h"

void ControlValues::ShowInSpin(NumSpin& spin, int value) {
    int minimum = 0;
    int maximum = 0;
    spin.GetRange(minimum, maximum);
    spin.SetValue(Clamp(value, minimum, maximum));
}

int ControlValues::Clamp(int value, int minimum, int maximum) {
    // An inverted range collapses to its minimum: a range of 20..10 gives 20.
    return std::clamp(value, minimum, std::max(minimum, maximum));
}
