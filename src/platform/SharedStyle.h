#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// Fonts and colours shared by the windows. Fonts name "Arial" first and fall back to metric
// look-alikes, then to an installed font with Chinese glyphs so that Chinese texts show.
class SharedStyle {
public:
    // The first installed family that covers Simplified Chinese; empty when there is none.
    static QString CjkFamily();
    // "Arial" at the given cell height in pixels.
    static QFont Arial(int pixelHeight, QFont::Weight weight = QFont::Normal);
    static QFont PanelFont();
    static QFont DialogFont();
    static QColor BackgroundColour();
};
