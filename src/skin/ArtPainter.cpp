/*
 * Draws the skin's standalone pictures with QPainter: progress bars, the graph logo, the hand
 * cursor, the round mask, the brand mark and a synthetic EQ curve. Each function saves and
 * restores the painter, so render hints, pens, clips and the scale in PaintHand stay local to the
 * call. PaintLogo reuses PaintWave for its background curve.
 */
#include "skin/ArtPainter.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "skin/SkinFonts.h"
#include "skin/SkinPalette.h"
#include "skin/TextTable.h"

void ArtPainter::PaintProgress(QPainter& p, const QSize& size, bool full) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel inset puts the 1-pixel border on pixel centres, so it is drawn sharp rather
    // than smeared over two rows.
    const QRectF bar = QRectF(0, 0, size.width(), size.height()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
    if (full) {
        fill.setColorAt(0.0, QColor(SkinPalette::kAccentHigh));
        fill.setColorAt(0.55, QColor(SkinPalette::kAccent));
        fill.setColorAt(1.0, QColor(SkinPalette::kAccentDeep));
    } else {
        fill.setColorAt(0.0, QColor(0x0a, 0x0b, 0x0d));
        fill.setColorAt(1.0, QColor(SkinPalette::kWell));
    }
    p.setBrush(fill);
    p.setPen(QPen(QColor(full ? SkinPalette::kAccentDeep : SkinPalette::kWellBorder), 1.0));
    p.drawRoundedRect(bar, 3, 3);
    if (full) {
        // Gloss on the upper half and fine diagonal grooves that show movement.
        p.setClipRect(bar.adjusted(1, 1, -1, -1));
        p.setPen(QPen(QColor(255, 255, 255, 28), 3.0));
        // Lines at 45 degrees every 10 pixels, starting one bar height to the left so the left
        // edge is covered too; a 309×14 bar gets 33 lines, x from -14 to 306.
        for (int x = -size.height(); x < size.width(); x += 10) {
            p.drawLine(QPointF(x, size.height()), QPointF(x + size.height(), 0));
        }
        p.setPen(QPen(QColor(255, 255, 255, 90), 1.0));
        p.drawLine(QPointF(bar.left() + 3, bar.top() + 1.5), QPointF(bar.right() - 3, bar.top() + 1.5));
    } else {
        p.setPen(QPen(QColor(0, 0, 0, 140), 1.0));
        p.drawLine(QPointF(bar.left() + 3, bar.top() + 1.5), QPointF(bar.right() - 3, bar.top() + 1.5));
    }
    p.restore();
}

void ArtPainter::PaintWave(QPainter& p, const QRectF& r, const QColor& ink, double width) {
    // A gentle EQ curve: a low shelf, a presence bump and a high roll-off.
    QPainterPath path;
    const int steps = 120;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        // A tanh shelf raises the left end, a Gaussian adds a bump at t 0.62 and another takes a
        // dip at t 0.36, and a quadratic falls after t 0.85. At t = 0 the sum is about 0.215, and
        // at t = 1 it is -0.22 - 0.25 = -0.47.
        const double y = 0.22 * std::tanh((0.25 - t) * 9.0) +
                         0.30 * std::exp(-std::pow((t - 0.62) / 0.09, 2)) -
                         0.25 * std::exp(-std::pow((t - 0.36) / 0.07, 2)) -
                         0.25 * std::pow(std::max(0.0, t - 0.85) / 0.15, 2);
        // y is subtracted because screen y grows downwards, so positive values rise above the
        // centre line.
        const QPointF pt(r.left() + t * r.width(), r.center().y() - y * r.height());
        if (i == 0) {
            path.moveTo(pt);
        } else {
            path.lineTo(pt);
        }
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The clip keeps the round-capped pen inside r.
    p.setClipRect(r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.restore();
}

void ArtPainter::PaintBrand(QPainter& p, const QRect& r, int pixelSize) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // An accent slash before the name.
    const double h = pixelSize * 0.9;
    const double y0 = r.center().y() - h / 2;
    QPainterPath slash;
    slash.moveTo(r.left() + 5, y0);
    slash.lineTo(r.left() + 10, y0);
    slash.lineTo(r.left() + 5, y0 + h);
    slash.lineTo(r.left(), y0 + h);
    slash.closeSubpath();
    p.fillPath(slash, QColor(SkinPalette::kAccent));
    const QString name = TextTable::Text(TextId::TitleMainWindow, kLangEnglish);
    // The name starts 16 pixels in, clear of the slash that ends at left + 10.
    const QRect room(r.left() + 16, r.top(), r.width() - 16, r.height());
    QFont font = SkinFonts::Font(pixelSize, true);
    font.setLetterSpacing(QFont::PercentageSpacing, 104);
    // Fonts differ in width between systems; the name shrinks to its room rather than being cut.
    while (font.pixelSize() > 10 && QFontMetrics(font).horizontalAdvance(name) > room.width()) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    p.setFont(font);
    p.setPen(QColor(SkinPalette::kText));
    p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, name);
    p.restore();
}

void ArtPainter::PaintLogo(QPainter& p, const QSize& size) {
    // A watermark under the response curves: it must stay darker than the graph's grid.
    p.save();
    p.fillRect(QRect(QPoint(0, 0), size), QColor(SkinPalette::kGraphBlack));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // The curve fills the band from y 18 to 128, with the title and subtitle drawn over it in
    // slightly lighter greys.
    PaintWave(p, QRectF(0, 18, size.width(), 110), QColor(0x3a, 0x0c, 0x0a), 3.0);
    QFont font = SkinFonts::Font(64, true);
    font.setLetterSpacing(QFont::PercentageSpacing, 106);
    p.setFont(font);
    p.setPen(QColor(0x22, 0x23, 0x29));
    p.drawText(QRect(0, 30, size.width(), 90), Qt::AlignCenter,
               TextTable::Text(TextId::TitleMainWindow, kLangEnglish));
    p.setFont(SkinFonts::Font(15, true));
    p.setPen(QColor(0x2a, 0x2b, 0x32));
    p.drawText(QRect(0, 118, size.width(), 24), Qt::AlignCenter, "DIGITAL  SIGNAL  PROCESSOR");
    p.restore();
}

void ArtPainter::PaintHand(QPainter& p, const QSize& size) {
    // A pointing hand, finger tip at the hot spot (11, 2).
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The outline is laid out on a 32-unit grid and only the width sets the scale, so a 32×32 size
    // draws it at 1:1.
    const double s = size.width() / 32.0;
    p.scale(s, s);
    QPainterPath hand;
    hand.moveTo(9, 15);
    hand.lineTo(9, 4);
    hand.cubicTo(9, 1.3, 13, 1.3, 13, 4);
    hand.lineTo(13, 11);
    hand.cubicTo(13, 9.3, 16.6, 9.3, 16.6, 11.2);
    hand.lineTo(16.6, 12);
    hand.cubicTo(16.6, 10.3, 20.2, 10.3, 20.2, 12.2);
    hand.lineTo(20.2, 13);
    hand.cubicTo(20.2, 11.4, 23.8, 11.4, 23.8, 13.3);
    hand.lineTo(23.8, 21);
    hand.cubicTo(23.8, 25, 21.5, 28.5, 18, 28.5);
    hand.lineTo(13.5, 28.5);
    hand.cubicTo(11, 28.5, 9.6, 27, 8.4, 25);
    hand.lineTo(4.4, 18.4);
    hand.cubicTo(3.3, 16.6, 5.6, 14.6, 7.2, 16.2);
    hand.closeSubpath();
    p.setBrush(Qt::white);
    p.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(hand);
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 0.9));
    // Grey creases between the fingers, each at the x where a finger's outline begins.
    p.drawLine(QPointF(13, 11.5), QPointF(13, 17));
    p.drawLine(QPointF(16.6, 12.5), QPointF(16.6, 17));
    p.drawLine(QPointF(20.2, 13.5), QPointF(20.2, 17));
    p.restore();
}

void ArtPainter::PaintRoundMask(QPainter& p, const QSize& size) {
    p.save();
    // Antialiasing is off, so each edge pixel is either fully white or left untouched.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRect(QPoint(0, 0), size));
    p.restore();
}
