/*
 * Builds the artwork's sans-serif font at a pixel size, trying the listed families in order.
 */
#include "skin/SkinFonts.h"

#include <QStringList>

QFont SkinFonts::Font(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({"Arial", "Liberation Sans", "DejaVu Sans", "WenQuanYi Micro Hei"});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}
