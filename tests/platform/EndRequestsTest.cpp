#include "platform/EndRequests.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <vector>

namespace {

// Each polite request to end reaches the user-interface thread through its event loop, and the
// process lives on to end tidily; once the object is gone the system's own handling is back.
TEST(EndRequests, EachRequestArrivesOnTheEventLoopAndThePreviousHandlingIsRestored) {
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &before), 0);
    {
        std::vector<int> received;
        EndRequests requests([&](int request) { received.push_back(request); });
        for (const int request : {SIGTERM, SIGINT, SIGHUP}) {
            ASSERT_EQ(::raise(request), 0);
        }
        QElapsedTimer timer;
        timer.start();
        while (received.size() < 3 && timer.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGINT, SIGHUP}));
    }
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    EXPECT_EQ(EndRequests::ExitStatusFor(SIGTERM), 143);
    EXPECT_EQ(EndRequests::ExitStatusFor(SIGINT), 130);
}

}  // namespace
