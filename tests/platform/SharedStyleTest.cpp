/*
 * Checks the fixed pixel sizes, weight, family and background colour that SharedStyle gives. Its
 * Chinese family must be empty when no Simplified Chinese font is installed; otherwise it must be
 * among Arial's families and have the glyphs it needs.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetrics>

#include "platform/SharedStyle.h"

TEST(SharedStyle, FontsHaveTheirPixelHeightsAndReachChineseGlyphs) {
    EXPECT_EQ(SharedStyle::PanelFont().pixelSize(), 14);
    EXPECT_EQ(SharedStyle::DialogFont().pixelSize(), 16);
    EXPECT_EQ(SharedStyle::Arial(15, QFont::Bold).weight(), QFont::Bold);
    EXPECT_EQ(SharedStyle::Arial(15).families().front(), "Arial");
    EXPECT_EQ(SharedStyle::BackgroundColour(), QColor(227, 228, 238));

    const QString cjk = SharedStyle::CjkFamily();
    // Without such a font the rest cannot be checked, so the test ends as skipped.
    if (QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty()) {
        EXPECT_TRUE(cjk.isEmpty());
        GTEST_SKIP() << "no font with Chinese glyphs installed";
    }
    ASSERT_FALSE(cjk.isEmpty());
    EXPECT_TRUE(SharedStyle::Arial(16).families().contains(cjk));
    EXPECT_TRUE(QFontMetrics(QFont(cjk)).inFont(QChar(0x5173)));  // 关
}
