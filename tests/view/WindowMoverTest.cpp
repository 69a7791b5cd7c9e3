// Dragging a borderless window by its background: a left press there takes the focus and the
// window follows the pointer until the release; other buttons and presses a child takes move
// nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "view/WindowMover.h"

namespace {

class WindowMoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_.setWindowFlags(Qt::FramelessWindowHint);
        window_.resize(300, 200);
        window_.move(100, 100);
        window_.setFocusPolicy(Qt::ClickFocus);
        button_ = new QPushButton(QStringLiteral("child"), &window_);
        button_->setGeometry(200, 150, 80, 30);
        new WindowMover(window_);
        window_.show();
        QApplication::setActiveWindow(&window_);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        start_ = window_.pos();
    }

    // Presses at `from` on `target`, moves to `to` (both in the window's coordinates), releases.
    void Drag(QWidget* target, Qt::MouseButton button, QPoint from, QPoint to) {
        const QPoint offset = target->mapTo(&window_, QPoint(0, 0));
        QTest::mousePress(target, button, {}, from - offset);
        QTest::mouseMove(target, to - offset);
        QTest::mouseRelease(target, button, {}, to - offset);
    }

    QWidget window_;
    QPushButton* button_ = nullptr;
    QPoint start_;
};

TEST_F(WindowMoverTest, TheBackgroundDragsTheWindowAndTakesTheFocus) {
    button_->setFocus();
    Drag(&window_, Qt::LeftButton, {20, 20}, {70, 60});
    EXPECT_EQ(window_.pos(), start_ + QPoint(50, 40));
    EXPECT_TRUE(window_.hasFocus());

    // Once released, the pointer moves alone.
    const QPoint placed = window_.pos();
    QTest::mouseMove(&window_, {120, 120});
    EXPECT_EQ(window_.pos(), placed);
}

TEST_F(WindowMoverTest, OtherButtonsAndChildrenMoveNothing) {
    struct Case {
        const char* what;
        bool onChild;
        Qt::MouseButton button;
    };
    const Case cases[] = {
        {"right button on the background", false, Qt::RightButton},
        {"middle button on the background", false, Qt::MiddleButton},
        {"left button on a child that takes the press", true, Qt::LeftButton},
    };
    for (const Case& c : cases) {
        QWidget* target = c.onChild ? static_cast<QWidget*>(button_) : &window_;
        const QPoint from = c.onChild ? QPoint(210, 160) : QPoint(20, 20);
        Drag(target, c.button, from, from + QPoint(50, 40));
        EXPECT_EQ(window_.pos(), start_) << c.what;
    }
}

}  // namespace
