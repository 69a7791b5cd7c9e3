#pragma once

#include "skin/SurfaceLayout.h"

class QPainter;

// Paints a background picture from its layout: base, frames, shades, 1-pixel lines, entry wells,
// decorations and the labels in the language asked for.
class SurfacePainter {
public:
    static void Paint(QPainter& painter, const SurfaceLayout& layout, int language);
};
