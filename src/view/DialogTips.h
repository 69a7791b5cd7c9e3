#pragma once

#include <QString>

class QWidget;

// Tooltips and accessible names of the smaller dialogs' controls (link direction, firmware
// update, source volume, the sound-effect slots, measurement), from the text table in the current
// language. Their controls are drawn pictures without words of their own, so these texts are all a
// screen reader or a hovering pointer learns of them.
namespace dialog_tips {

// Whether `window` is one of those dialogs.
bool Knows(const QWidget& window);

// The text for a control of one of those dialogs; empty for any other control.
QString TipFor(const QWidget& control, int language);

}  // namespace dialog_tips
