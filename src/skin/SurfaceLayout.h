#pragma once

#include <QLine>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

#include "skin/TextIds.h"

// What a background picture is made of: the painter walks these lists in order (base, frames,
// shades, lines, wells, decorations, labels). The same rectangles are where the windows place
// their controls, so the painted words and boxes line up with the controls by construction.

enum class SurfaceBase { Window, Dialog, Panel, Black };

enum class LabelStyle {
    Brand,    // large bold title of the program
    Heading,  // bold heading of a dialog
    Title,    // bold caption of a group frame
    Caption,  // row or column label
    Dim,      // secondary label
    Scale,    // small scale number
    Note,     // large faint note
    Dark      // dark text on a light status strip
};

enum class WellKind {
    Entry,    // recessed box for white text: numeric entries, selectors, names
    Readout,  // recessed box for read-only text
    Status,   // light strip for dark text
    Plot      // black plot area with a 1-pixel border
};

enum class Ink { Border, Grid, Tick, Zero, Accent };

enum class Decor {
    TopBar,       // the top bar's gradient and its accent line
    Brand,        // program name with the accent mark
    Car,          // top view of a car body for the speaker positions
    SpeakerMark,  // faint ring where a speaker position can be shown
    TitleBand,    // a dialog's drag band with its accent line
    Wave          // a faint response curve
};

struct LabelPlace {
    QRect rect;
    TextId text;
    QString literal;  // used when text is TextId::None (numbers of a scale)
    int align;        // Qt::Alignment flags
    LabelStyle style;
};

struct FramePlace {
    QRect rect;
    TextId title;  // TextId::None for a frame without caption
};

struct WellPlace {
    QRect rect;
    WellKind kind;
};

struct LinePlace {
    QLine line;
    Ink ink;
};

struct ShadePlace {
    QRect rect;
};

struct DecorPlace {
    QRect rect;
    Decor kind;
};

struct SurfaceLayout {
    QSize size;
    SurfaceBase base = SurfaceBase::Window;
    std::vector<FramePlace> frames;
    std::vector<ShadePlace> shades;
    std::vector<LinePlace> lines;
    std::vector<WellPlace> wells;
    std::vector<DecorPlace> decors;
    std::vector<LabelPlace> labels;

    void Label(QRect r, TextId t, int align, LabelStyle s) { labels.push_back({r, t, QString(), align, s}); }
    void Literal(QRect r, const QString& text, int align, LabelStyle s) {
        labels.push_back({r, TextId::None, text, align, s});
    }
    void Frame(QRect r, TextId title = TextId::None) { frames.push_back({r, title}); }
    void Well(QRect r, WellKind k = WellKind::Entry) { wells.push_back({r, k}); }
    void Line(QLine l, Ink ink) { lines.push_back({l, ink}); }
    void Shade(QRect r) { shades.push_back({r}); }
    void Decoration(QRect r, Decor d) { decors.push_back({r, d}); }
};
