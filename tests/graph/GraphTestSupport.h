#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <memory>
#include <vector>

#include "dsp/PixelMap.h"
#include "graph/FStatic.h"
#include "model/DataDefine.h"
#include "model/KTV_Data.h"

// Collects what the graph reports of its drags.
struct MoveLog {
    struct Posted {
        int index;
        int selectionId;
        bool operator==(const Posted&) const = default;
    };
    std::vector<Posted> posted;
};

// A graph the size the main view gives it (plot 1004 x 232), bound to a fresh program record while
// the unit is online, so every edit raises its pending flag. The notification timer is stopped:
// tests tick it themselves.
class GraphFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 1049;
    static constexpr int kHeight = 262;
    static constexpr int kPlotW = kWidth - 45;
    static constexpr int kPlotH = kHeight - 30;

    void SetUp() override {
        ResetModelGlobals();
        g_nOnline = 1;
        program_ = std::make_unique<CKTV_Data>();
        window_.resize(kWidth + 20, kHeight + 20);
        window_.setStyleSheet("background: rgb(30, 33, 40);");
        graph_ = new CFStatic(&window_);
        graph_->setGeometry(10, 10, kWidth, kHeight);
        QObject::connect(graph_, &CFStatic::filterMoved, [this](int index, int selection) {
            moves_.posted.push_back({index, selection});
        });
        graph_->Attach(*program_);
        timerWasRunning_ = graph_->NotifyTimer().isActive();
        graph_->NotifyTimer().stop();
        graph_->SelectOutput(0);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }
    void TearDown() override {
        delete graph_;
        program_.reset();
        ResetModelGlobals();
    }

    CKTV_OutData& Out(int channel) { return program_->GetOutput(channel); }
    CFilter& Filter(int channel, int i) { return Out(channel).GetEQ().GetFilter(i); }

    QPoint HandleCentre(int channel, int i) {
        const dsp::Point c = graph_->Plot().Boxes(Filter(channel, i)).handle.Center();
        return {c.x, c.y};
    }
    static int XOf(double hz) { return dsp::FreqToX(hz, kPlotW) + 35; }
    static int YOf(double db) { return dsp::DbToY(db, kPlotH) + 10; }

    // Moves the pointer there with no button held. Such a move goes through the cursor position,
    // which does not report a move to where it already is: pass by a corner first.
    void Hover(QPoint at) {
        QTest::mouseMove(graph_, {1, 1});
        QTest::mouseMove(graph_, at);
    }

    // Hover, press, one move to the target, release: what a quick drag delivers.
    void Drag(QPoint from, QPoint to) {
        Hover(from);
        QTest::mousePress(graph_, Qt::LeftButton, {}, from);
        QTest::mouseMove(graph_, to);
        QTest::mouseRelease(graph_, Qt::LeftButton, {}, to);
    }

    std::unique_ptr<CKTV_Data> program_;
    QWidget window_;
    CFStatic* graph_ = nullptr;
    MoveLog moves_;
    bool timerWasRunning_ = false;
};
