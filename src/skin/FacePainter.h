#pragma once

#include <QRect>

#include "skin/BitmapCatalog.h"

class QPainter;

// Draws a button face: a rounded, softly graded body with a 1-pixel edge, its words or icon, in one
// of the eight states. Unchecked states are dark; checked ones glow in the accent red.
class FacePainter {
public:
    static void Paint(QPainter& painter, const QRect& rect, const FaceDesign& design, FaceState state,
                      int language);
};
