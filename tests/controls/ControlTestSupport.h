#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <vector>

#include "controls/ControlId.h"

// The typed reports of the controls: a field's or spin's committed value, a fader's moved and
// settled positions, a selector's chosen item.
enum class Signal { kCommitted, kMoved, kSettled, kChosen };

// One report a control sent or posted: the control's id, the signal and its value.
struct Report {
    int source;
    Signal signal;
    int value;
    bool operator==(const Report&) const = default;
};

// Records the reports of controls in the order they arrive.
class ReportLog {
public:
    template <class Control>
    void Watch(Control* control, void (Control::*report)(int), Signal signal) {
        const int source = ControlId::Of(control);
        QObject::connect(control, report, [this, source, signal](int value) {
            reports.push_back({source, signal, value});
        });
    }
    std::vector<Report> Only(Signal signal) const {
        std::vector<Report> out;
        for (const Report& r : reports) {
            if (r.signal == signal) {
                out.push_back(r);
            }
        }
        return out;
    }
    std::vector<Report> From(int source) const {
        std::vector<Report> out;
        for (const Report& r : reports) {
            if (r.source == source) {
                out.push_back(r);
            }
        }
        return out;
    }
    std::vector<Report> reports;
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
