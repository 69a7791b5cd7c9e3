/*
 * Builds the shared fonts and colour. Every font lists Arial and its look-alikes, then the
 * Chinese-capable family found once per process, and takes its size from the pixel constants in
 * PlatformIds.
 */
#include "platform/SharedStyle.h"

#include <QFontDatabase>
#include <QStringList>

#include "platform/PlatformIds.h"

namespace {

QString FindCjkFamily() {
    // Families known to carry full Chinese coverage come first; any other one will do.
    const QStringList preferred = {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans SC",
                                   "Source Han Sans SC",  "AR PL UMing CN",   "Droid Sans Fallback"};
    const QStringList installed = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    for (const QString& family : preferred) {
        if (installed.contains(family)) {
            return family;
        }
    }
    // When no preferred family is installed, the first family the database lists for Simplified
    // Chinese is used. An empty result leaves fonts without a Chinese fallback.
    return installed.isEmpty() ? QString() : installed.front();
}

}  // namespace

QString SharedStyle::CjkFamily() {
    // A function-local static, so the font database is searched on the first call only.
    static const QString family = FindCjkFamily();
    return family;
}

QFont SharedStyle::Arial(int pixelHeight, QFont::Weight weight) {
    QFont font;
    QStringList families = {"Arial", "Liberation Sans", "Arimo", "DejaVu Sans"};
    if (!CjkFamily().isEmpty()) {
        families << CjkFamily();
    }
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    // A height of zero or below becomes 1 pixel, since a pixel size must be positive.
    font.setPixelSize(pixelHeight > 0 ? pixelHeight : 1);
    font.setWeight(weight);
    return font;
}

QFont SharedStyle::PanelFont() {
    return Arial(kPanelFontPixels);
}

QFont SharedStyle::DialogFont() {
    return Arial(kDialogFontPixels);
}

QColor SharedStyle::BackgroundColour() {
    return QColor(kBackgroundRgb[0], kBackgroundRgb[1], kBackgroundRgb[2]);
}
