#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>

class QPainter;

// Procedural stand-ins for the skin pictures, so that every control draws sensibly without
// artwork, and the transparent-colour keying shared by the bitmap controls.
class SkinPainter {
public:
    enum class Face { Normal, Hover, Pressed, Checked, CheckedHover, Inactive };

    static void DrawButtonFace(QPainter& p, const QRect& r, Face face, qreal radius = 3.0);
    static QPixmap Keyed(const QPixmap& picture, bool transparent, QColor key);
    // The size a picture takes in the layout: its pixels over its device pixel ratio (artwork
    // drawn for a scaled window has more pixels than layout pixels).
    static QSize LogicalSize(const QPixmap& picture);
};
