#pragma once

#include <QSize>

#include "skin/BitmapCatalog.h"

class QPainter;

// Draws the parts of a fader: the channel (a recessed groove, lit red in its active picture) and
// the thumb (a brushed cap with a centre line, brighter while held or focused).
class FaderPainter {
public:
    static void Paint(QPainter& painter, const QSize& size, const FaderDesign& design);
};
