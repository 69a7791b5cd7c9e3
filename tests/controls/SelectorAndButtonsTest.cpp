/*
 * Drives the selector and button controls through real Qt events on the fixture window and checks
 * what they report. SelectorTest gives a selector four source names, selects item 0 and watches
 * its chosen signal into log_. The selector tests expect no report right after the event, only
 * after Deliver() runs, so reports are posted rather than sent. The button tests create their
 * controls directly as children of window_. They check hover, checked state, signals, sizes and
 * masks after clicks, enter and leave events, pictures or mask images.
 */
#include <QBitmap>
#include <QListWidget>
#include <QPainter>
#include <QWheelEvent>

#include "ControlTestSupport.h"
#include "controls/BitButton.h"
#include "controls/ComBoxBtn.h"
#include "controls/ComBoxList.h"
#include "controls/ControlId.h"
#include "controls/ControlIds.h"
#include "controls/XPButton.h"
#include "controls/xSkinButton.h"

namespace {

// Source id of the selector; every report it posts must carry this id (checked in the first two
// tests).
constexpr int kSourceSelectorId = 1020;

class SelectorTest : public WindowFixture {
protected:
    // The base SetUp runs first so window_ exists before the selector is parented to it. Items are
    // added before SetCurSel(0) so index 0 is valid, and the wheel test counts its moves from that
    // item.
    void SetUp() override {
        WindowFixture::SetUp();
        box_ = new ComBoxBtn(kSourceSelectorId, &window_);
        box_->setGeometry(20, 20, 120, 24);
        for (const char* item : {"Analog", "Bluetooth", "Optical", "Player"}) {
            box_->AddString(item);
        }
        box_->SetCurSel(0);
        log_.Watch(box_, &ComBoxBtn::chosen, Signal::kChosen);
    }
    // delta is the vertical angle delta in eighths of a degree, so 120 is one wheel notch. A
    // negative delta moves towards higher indexes. The event is sent synchronously at local point
    // (10, 10).
    void Wheel(int delta) {
        QWheelEvent e(QPointF(10, 10), box_->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box_, &e);
    }

    ComBoxBtn* box_ = nullptr;
    ReportLog log_;
};

}  // namespace

TEST_F(SelectorTest, ChoosingFromItsOwnListSetsTheTextAndPostsTheItem) {
    ShowWindow();
    QTest::mouseClick(box_, Qt::LeftButton);
    ASSERT_TRUE(box_->IsListOpen());
    ComBoxList* list = box_->List();
    EXPECT_EQ(ControlId::Of(list), kSelectorListId);
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->currentRow(), 0);

    // Items are hit-tested in the list's viewport, so the click goes to the viewport at the centre
    // of item 2's visual rectangle.
    const QRect item = list->visualItemRect(list->item(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_FALSE(box_->IsListOpen());
    EXPECT_EQ(box_->GetCurSel(), 2);
    EXPECT_EQ(box_->CurrentText(), "Optical");
    EXPECT_TRUE(log_.reports.empty()) << "posted, not sent";
    Deliver();
    ASSERT_EQ(log_.reports.size(), 1u);
    EXPECT_EQ(log_.reports[0], (Report{kSourceSelectorId, Signal::kChosen, 2}));

    // Opening and closing without choosing posts nothing.
    QTest::mouseClick(box_, Qt::LeftButton);
    ASSERT_TRUE(box_->IsListOpen());
    // Hiding the list closes it without a choice, and the selection must stay at 2 with no new
    // report.
    list->hide();
    Deliver();
    EXPECT_EQ(log_.reports.size(), 1u);
    EXPECT_EQ(box_->GetCurSel(), 2);
}

TEST_F(SelectorTest, WheelMovesOneItemPerNotchWithinTheEnds) {
    Wheel(-120);
    Wheel(-240);
    EXPECT_EQ(box_->GetCurSel(), 3);
    Wheel(-120);
    EXPECT_EQ(box_->GetCurSel(), 3) << "never past the last";
    Wheel(60);
    EXPECT_EQ(box_->GetCurSel(), 3) << "half a notch is kept for later";
    Wheel(60);
    EXPECT_EQ(box_->GetCurSel(), 2);
    Wheel(720);
    EXPECT_EQ(box_->GetCurSel(), 0);
    Deliver();
    std::vector<int> items;
    for (const Report& r : log_.reports) {
        EXPECT_EQ(r.signal, Signal::kChosen);
        EXPECT_EQ(r.source, kSourceSelectorId);
        items.push_back(r.value);
    }
    // Trace from item 0: -120 gives 1; -240 is two notches giving 2 and 3; -120 at the last item
    // still reports 3; the first +60 is half a notch and reports nothing; the second completes a
    // notch giving 2; +720 is six notches giving 1 and then 0 five times. A whole notch thus posts
    // a report even when clamped at an end.
    EXPECT_EQ(items, (std::vector<int>{1, 2, 3, 3, 2, 1, 0, 0, 0, 0, 0}));
}

TEST_F(SelectorTest, ItemsChangeLanguageKeepingTheSelection) {
    box_->SetCurSel(1);
    box_->SetItems({QString::fromUtf8("模拟"), QString::fromUtf8("蓝牙"), QString::fromUtf8("光纤"),
                    QString::fromUtf8("播放器")});
    EXPECT_EQ(box_->GetCurSel(), 1);
    EXPECT_EQ(box_->CurrentText(), QString::fromUtf8("蓝牙"));
    // Index 9 lies past the four items, so the selection becomes -1 and the text empty.
    box_->SetCurSel(9);
    EXPECT_EQ(box_->GetCurSel(), -1);
    EXPECT_TRUE(box_->CurrentText().isEmpty());
}

TEST_F(WindowFixture, SlotButtonsPostTheirSlotOnARightPressOnlyToListeners) {
    auto* save3 = new BitButton(kSaveSlotButtonFirst + 2, &window_);
    auto* load6 = new BitButton(kLoadSlotButtonFirst + 5, &window_);
    auto* other = new BitButton(2409, &window_);
    for (BitButton* b : {save3, load6, other}) {
        b->resize(80, 24);
    }
    std::vector<int> got;
    {
        // A slot dialog connects each of its slot buttons with the slot it stands for.
        QObject listener;
        // The lambdas push the slot number: offset 2 from the first save id is slot 3, and offset
        // 5 from the first load id is slot 6.
        QObject::connect(save3, &BitButton::menuRequested, &listener, [&] { got.push_back(3); });
        QObject::connect(load6, &BitButton::menuRequested, &listener, [&] { got.push_back(6); });
        int clicks = 0;
        QObject::connect(other, &BitButton::clicked, &listener, [&] { ++clicks; });
        QTest::mouseClick(save3, Qt::RightButton);
        QTest::mouseClick(load6, Qt::RightButton);
        QTest::mouseClick(other, Qt::RightButton);
        EXPECT_TRUE(got.empty()) << "posted, not sent";
        Deliver();
        EXPECT_EQ(got, (std::vector<int>{3, 6}));
        EXPECT_EQ(clicks, 0) << "a right press is no click";
    }
    // The listener was destroyed at the end of the block, which drops its connections, so this
    // request reaches no one and got keeps two entries.
    QTest::mouseClick(save3, Qt::RightButton);  // no dialog listening: lost
    Deliver();
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(WindowFixture, BitButtonPassesHoverToLinkedButtonsUnlessChecked) {
    auto* a = new BitButton(6703, &window_);
    auto* b = new BitButton(6704, &window_);
    auto* c = new BitButton(6705, &window_);
    // a passes hover on to b and c, but only while a is not checked, as the second enter shows.
    a->SetLinkedButtons(b, c);
    a->setCheckable(true);
    QEvent leave(QEvent::Leave);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(a, &enter);
    EXPECT_TRUE(a->IsHover());
    EXPECT_TRUE(b->IsHover());
    EXPECT_TRUE(c->IsHover());
    QApplication::sendEvent(a, &leave);
    EXPECT_FALSE(b->IsHover());
    a->setChecked(true);
    QApplication::sendEvent(a, &enter);
    EXPECT_TRUE(a->IsHover());
    EXPECT_FALSE(b->IsHover());
}

TEST_F(WindowFixture, BitmapButtonsTakeTheSizeOfTheirPicturesAndToggle) {
    ShowWindow();
    QPixmap face(64, 30);
    face.fill(Qt::blue);
    auto* xp = new XPButton(6052, &window_);
    // Every face is 64x30, and the button takes that size without an explicit resize.
    xp->SetBitmaps(face, face, face, face, face, face);
    xp->setCheckable(true);
    xp->show();
    EXPECT_EQ(xp->size(), QSize(64, 30));
    int clicks = 0;
    QObject::connect(xp, &QAbstractButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(xp, Qt::LeftButton);
    EXPECT_TRUE(xp->isChecked());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ControlId::Of(xp), 6052);
    // The object name is built from the control id as ctl_ followed by the id.
    EXPECT_EQ(xp->objectName(), "ctl_6052");
}

TEST_F(WindowFixture, SkinButtonIsCutToItsMask) {
    QImage mask(40, 40, QImage::Format_RGB32);
    mask.fill(Qt::black);
    {
        QPainter p(&mask);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRect(0, 0, 40, 40));
    }
    auto* button = new xSkinButton(1100, &window_);
    button->resize(40, 40);
    // Black pixels are cut away, leaving the white circle of radius 20 centred at (20, 20). (1, 1)
    // and (38, 38) lie about 27 and 25 pixels from the centre, so both fall outside it.
    button->SetShapeMask(mask, Qt::black);
    EXPECT_TRUE(button->mask().contains(QPoint(20, 20)));
    EXPECT_FALSE(button->mask().contains(QPoint(1, 1)));
    EXPECT_FALSE(button->mask().contains(QPoint(38, 38)));
    // An empty image clears the mask altogether.
    button->SetShapeMask({});
    EXPECT_TRUE(button->mask().isEmpty());
}
