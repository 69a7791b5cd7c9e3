#pragma once

#include <QColor>
#include <QRect>
#include <QSize>

class QPainter;

// The pictures that are neither backgrounds, buttons nor faders: progress bars, the graph's logo,
// the hand pointer, the round shape mask; and the two motifs the backgrounds share (the program
// name and a faint response curve).
class ArtPainter {
public:
    static void PaintProgress(QPainter& painter, const QSize& size, bool full);
    static void PaintLogo(QPainter& painter, const QSize& size);
    static void PaintHand(QPainter& painter, const QSize& size);
    static void PaintRoundMask(QPainter& painter, const QSize& size);
    static void PaintBrand(QPainter& painter, const QRect& rect, int pixelSize);
    static void PaintWave(QPainter& painter, const QRectF& rect, const QColor& ink, double width);
};
