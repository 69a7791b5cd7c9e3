#pragma once

#include <QFont>

// Fonts of the artwork: "Arial" where it exists, a metric-compatible sans serif elsewhere, and the
// system's CJK font (fontconfig fallback) for Chinese glyphs.
class SkinFonts {
public:
    static QFont Font(int pixelSize, bool bold = false);
};
