/*
 * Tests drawing controls by reading back their pixels: a level lamp with a falling peak, a
 * gradient progress bar with language-dependent percentage text, and a picture progress bar that
 * shows the left part of its full picture, also for pictures made at double pixel density. A
 * message box is checked to stay hidden and pass its text to the dialogs collected by a hook.
 */
#include "ControlTestSupport.h"

#include <QPainter>
#include "controls/GradientProgressCtrl.h"
#include "controls/MsgBox.h"
#include "controls/MyProgressCtrl.h"
#include "controls/SLamp.h"
#include "model/DataDefine.h"
#include "platform/DialogHook.h"

TEST(SLamp, DrawsTheLevelColumnsAndAFallingPeak) {
    SLamp lamp(1500);
    lamp.resize(36, 6);  // one column per level step; colour step 510 / 36 = 14
    // Samples the middle row of the meter image.
    auto column = [&](int x) { return QColor(lamp.Meter().pixel(x, 3)); };
    const QColor back(41, 41, 49);

    // Each level drawing lowers the peak by one, so setting 30 leaves 29.
    lamp.SetLevel(30);
    EXPECT_EQ(lamp.Level(), 30);
    EXPECT_EQ(lamp.Peak(), 29) << "the peak falls by one after each drawing";
    lamp.SetLevel(10);
    // Red rises by the colour step per column: column 1 is 14, column 6 is 84.
    EXPECT_EQ(column(0), QColor(0, 255, 0));
    EXPECT_EQ(column(1), QColor(14, 255, 0));
    EXPECT_EQ(column(6), QColor(84, 255, 0));
    EXPECT_EQ(column(7), back);
    EXPECT_EQ(column(25), QColor(98, 255, 0)) << "peak at (29 - 4), coloured like the column after the bar";
    EXPECT_EQ(column(26), back);
    EXPECT_EQ(lamp.Peak(), 28);

    lamp.SetLevel(99);  // limited to 40: the whole width, red at the end
    EXPECT_EQ(lamp.Level(), 40);
    // Past 255 red stays full and green falls: column 19 is 266, green 255 - 11 = 244; column 34
    // is 476, green 255 - 221 = 34.
    EXPECT_EQ(column(34), QColor(255, 34, 0));
    EXPECT_EQ(column(35), QColor(255, 6, 0)) << "the peak of 99 sits on the last column";
    EXPECT_EQ(column(19), QColor(255, 244, 0));

    // Level 0 reads back as 4 and lights only column 0, while the peak drops straight to 0 instead
    // of by one.
    lamp.SetLevel(0);
    EXPECT_EQ(lamp.Peak(), 0);
    EXPECT_EQ(lamp.Level(), 4);
    EXPECT_EQ(column(0), QColor(0, 255, 0));
    EXPECT_EQ(column(1), back);
}

TEST(ProgressBars, GradientBarFillsThePositionAndShowsThePercentage) {
    GradientProgressCtrl bar(1400);
    bar.resize(200, 16);
    bar.SetShowText(true);
    bar.SetPos(50);
    // The text follows g_nLanguage, which is set back to English before drawing.
    EXPECT_EQ(bar.PercentText(), "Complete 50 %");
    g_nLanguage = kLangChinese;
    EXPECT_EQ(bar.PercentText(), QString::fromUtf8("已完成 50 %"));
    g_nLanguage = kLangEnglish;
    const QImage picture = bar.grab().toImage();
    const QColor start(picture.pixel(0, 1));
    // The fill starts near this green, allowing 3 either way for the gradient.
    EXPECT_NEAR(start.red(), 113, 3);
    EXPECT_NEAR(start.green(), 210, 3);
    EXPECT_NEAR(start.blue(), 49, 3);
    // Pixel 199 lies past the half filled at 50 and stays white; pixel 98, near the fill's end, is
    // mostly blue.
    EXPECT_EQ(QColor(picture.pixel(199, 1)), QColor(Qt::white));
    const QColor nearEnd(picture.pixel(98, 1));
    EXPECT_GT(nearEnd.blue(), 200);
    bar.SetPos(150);
    const QImage outside = bar.grab().toImage();
    // A position outside the range draws no fill at all.
    EXPECT_EQ(QColor(outside.pixel(0, 1)), QColor(Qt::white)) << "outside the range: all white";
}

TEST(ProgressBars, PictureBarShowsTheLeftPartOfTheFullPicture) {
    MyProgressCtrl bar(1401);
    QPixmap empty(100, 10), full(100, 10);
    empty.fill(Qt::black);
    full.fill(Qt::green);
    bar.SetBitmaps(empty, full);
    bar.SetRange(0, 8);
    bar.SetPos(3);
    // 3 of 8 over 100 pixels is 37.5, shown as 37 filled columns: column 36 green, column 37
    // black.
    EXPECT_EQ(bar.FilledWidth(), 37);
    const QImage picture = bar.grab().toImage();
    EXPECT_EQ(QColor(picture.pixel(36, 5)), QColor(Qt::green));
    EXPECT_EQ(QColor(picture.pixel(37, 5)), QColor(Qt::black));
    bar.SetPos(20);
    // A position beyond the range fills the whole width.
    EXPECT_EQ(bar.FilledWidth(), 100);
}

// Pictures drawn for a scaled window hold more pixels than the layout: the bar keeps its layout
// size and shows the part of the full picture that the position covers, at either density.
TEST(ProgressBars, PictureBarOfAScaledWindowKeepsItsSizeAndShowsTheRightPart) {
    for (const qreal ratio : {1.0, 2.0}) {
        // The pictures hold ratio times the layout's pixels: 200 by 20 at ratio 2.
        const QSize pixels = (QSizeF(100, 10) * ratio).toSize();
        QPixmap empty(pixels), full(pixels);
        empty.fill(Qt::black);
        full.fill(Qt::green);
        {
            QPainter p(&full);
            p.fillRect(QRect(QPoint(pixels.width() / 2, 0), pixels), Qt::red);  // right half red
        }
        empty.setDevicePixelRatio(ratio);
        full.setDevicePixelRatio(ratio);
        MyProgressCtrl bar(1401);
        bar.SetBitmaps(empty, full);
        // The bar takes its size from the pictures' layout size, 100 by 10 at either ratio.
        EXPECT_EQ(bar.size(), QSize(100, 10)) << ratio;
        bar.SetRange(0, 8);
        bar.SetPos(8);
        // Scaling the grab back to the layout size lets the same coordinates be checked at both
        // ratios.
        const QImage picture = bar.grab().toImage().scaled(bar.size());
        // At 8 of 8 the whole picture must show, green left half and red right half, so the fill
        // is measured in layout pixels, not picture pixels.
        EXPECT_EQ(QColor(picture.pixel(20, 5)), QColor(Qt::green)) << ratio;
        EXPECT_EQ(QColor(picture.pixel(80, 5)), QColor(Qt::red)) << ratio;
    }
}

TEST(MsgBox, ShowsItsTextThroughTheDialogs) {
    // The hook collects the texts of the dialogs shown while it exists.
    DialogHook hook;
    QWidget view;
    CMsgBox box(&view);
    EXPECT_EQ(box.objectName(), "ctl_1000");
    EXPECT_EQ(box.windowTitle(), "{62BAB41D-B6BB-402C-89EF-5B86830DF68C}");
    // The box itself stays hidden; Show hands its text to one dialog and starts a timer.
    EXPECT_FALSE(box.isVisible());
    box.Show("unable to connect");
    EXPECT_EQ(hook.Texts(), QStringList{"unable to connect"});
    EXPECT_TRUE(box.IsTimerActive());
}
