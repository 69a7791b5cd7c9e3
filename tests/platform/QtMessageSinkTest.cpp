/*
 * Checks QtMessageSink. Post only queues an event; the handler given to the constructor runs
 * later, on the thread that runs the event loop, and keeps each posting thread's order. Events
 * still queued when the sink is destroyed are never delivered. PumpUntil runs the event loop until
 * a condition holds or 10 seconds pass.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <thread>
#include <utility>
#include <vector>

#include "platform/QtMessageSink.h"

namespace {

// One handler call: the event, and whether it ran on the test's main thread.
struct Delivered {
    PostedEvent event;
    bool onUiThread;
};

void PumpUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

}  // namespace

TEST(QtMessageSink, DeliversLaterOnTheUiThreadInPostingOrderAcrossThreads) {
    std::vector<Delivered> got;
    QThread* ui = QThread::currentThread();
    QtMessageSink sink([&](const PostedEvent& event) {
        got.push_back({event, QThread::currentThread() == ui});
    });

    sink.Post(posted::ReadBackDone{-1});
    EXPECT_TRUE(got.empty()) << "posting must not deliver synchronously";

    // Two threads, each posting its own kind of event with a running count.
    constexpr int kPerThread = 500;
    std::thread a([&sink] {
        for (int i = 0; i < kPerThread; ++i) {
            sink.Post(posted::TransferPosition{i});
        }
    });
    std::thread b([&sink] {
        for (int i = 0; i < kPerThread; ++i) {
            sink.Post(posted::UpgradeProgress{i});
        }
    });
    a.join();
    b.join();

    // 1001 events are expected: the first post plus 500 from each of the two threads.
    PumpUntil([&] { return got.size() == 1 + 2 * kPerThread; });
    ASSERT_EQ(got.size(), 1u + 2 * kPerThread);
    EXPECT_EQ(got[0].event, PostedEvent{posted::ReadBackDone{-1}});
    // Each thread's events arrive in the order that thread posted them.
    int nextA = 0, nextB = 0;
    // Only each thread's own order is checked; the two threads' events may interleave in any way.
    for (const Delivered& d : got) {
        EXPECT_TRUE(d.onUiThread);
        if (const auto* position = std::get_if<posted::TransferPosition>(&d.event)) {
            EXPECT_EQ(position->index, nextA++);
        } else if (const auto* progress = std::get_if<posted::UpgradeProgress>(&d.event)) {
            EXPECT_EQ(progress->position, nextB++);
        }
    }
    EXPECT_EQ(nextA, kPerThread);
    EXPECT_EQ(nextB, kPerThread);
}

TEST(QtMessageSink, DropsMessagesStillQueuedWhenDestroyed) {
    int calls = 0;
    {
        QtMessageSink sink([&](const PostedEvent&) { ++calls; });
        sink.Post(posted::LinkFailed{});
        sink.Post(posted::SlotName{});
    }
    // Pumping after destruction would deliver any event that had escaped the sink.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}
