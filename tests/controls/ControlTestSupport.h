#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <vector>

// One message a control sent or posted to its owner.
struct SentMessage {
    unsigned message;
    quintptr wParam;
    qintptr lParam;
    bool operator==(const SentMessage&) const = default;
};

// Records the Message signals of controls.
class MessageLog {
public:
    template <class Control>
    void Watch(Control* control) {
        QObject::connect(control, &Control::Message, [this](unsigned m, quintptr w, qintptr l) {
            messages.push_back({m, w, l});
        });
    }
    int Count(unsigned message) const {
        int n = 0;
        for (const SentMessage& m : messages) {
            n += m.message == message ? 1 : 0;
        }
        return n;
    }
    std::vector<SentMessage> messages;
};

// A shown, active top-level window for the controls under test.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        window_.resize(400, 300);
        window_.setStyleSheet("background: rgb(40, 44, 52);");
    }
    void ShowWindow() {
        window_.show();
        QApplication::setActiveWindow(&window_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    }
    // Lets posted messages arrive.
    static void Deliver() {
        QApplication::processEvents();
        QApplication::processEvents();
    }

    QWidget window_;
};
