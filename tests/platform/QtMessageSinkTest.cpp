#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <thread>
#include <utility>
#include <vector>

#include "platform/QtMessageSink.h"

namespace {

struct Delivered {
    unsigned message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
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
    QtMessageSink sink([&](unsigned m, std::uintptr_t w, std::intptr_t l) {
        got.push_back({m, w, l, QThread::currentThread() == ui});
    });

    sink.Post(1134, 1, -1);
    EXPECT_TRUE(got.empty()) << "posting must not deliver synchronously";

    constexpr int kPerThread = 500;
    auto worker = [&sink](unsigned message) {
        for (int i = 0; i < kPerThread; ++i) {
            sink.Post(message, static_cast<std::uintptr_t>(i), 0);
        }
    };
    std::thread a(worker, 1187u);
    std::thread b(worker, 1188u);
    a.join();
    b.join();

    PumpUntil([&] { return got.size() == 1 + 2 * kPerThread; });
    ASSERT_EQ(got.size(), 1u + 2 * kPerThread);
    EXPECT_EQ(got[0].message, 1134u);
    EXPECT_EQ(got[0].lParam, -1);
    // Each thread's messages arrive in the order that thread posted them.
    std::uintptr_t next1187 = 0, next1188 = 0;
    for (const Delivered& d : got) {
        EXPECT_TRUE(d.onUiThread);
        if (d.message == 1187) {
            EXPECT_EQ(d.wParam, next1187++);
        } else if (d.message == 1188) {
            EXPECT_EQ(d.wParam, next1188++);
        }
    }
}

TEST(QtMessageSink, DropsMessagesStillQueuedWhenDestroyed) {
    int calls = 0;
    {
        QtMessageSink sink([&](unsigned, std::uintptr_t, std::intptr_t) { ++calls; });
        sink.Post(1, 0, 0);
        sink.Post(2, 0, 0);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}
