/*
 * Checks the two clocks the link code runs on. The virtual clock's Sleep moves its reading forward
 * at once by the asked length, whatever divisor it is built with, and it adds up the sleeps of
 * several threads. The steady clock's Sleep lasts at least its length. SleepUnless returns true
 * when the pause ran its whole length and false when the end predicate answered true.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "link/LinkTiming.h"
#include "link/SteadyClock.h"
#include "link/VirtualClock.h"

using namespace std::chrono_literals;

namespace {

TEST(VirtualClock, SleepingMovesTimeAtOnce) {
    // Divisors 0 and 1000 run the same checks, and SCOPED_TRACE tags any failure with the divisor
    // in use.
    for (std::uint32_t divisor : {0u, 1000u}) {
        SCOPED_TRACE(divisor);
        VirtualClock clock(divisor);
        const Clock::Duration start = clock.Now();
        clock.Sleep(link_timing::kNormalReplyTimeout);
        EXPECT_EQ(clock.Now() - start, 3s);
        clock.Advance(250ms);
        clock.Sleep(0ms);
        // Zero and negative sleeps add nothing, so only the 250 ms Advance moves the reading past
        // 3 s: 3 s + 250 ms = 3250 ms.
        clock.Sleep(-5ms);
        EXPECT_EQ(clock.Now() - start, 3250ms);
    }
}

TEST(VirtualClock, SleepsOfSeveralThreadsAllCount) {
    VirtualClock clock;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&clock] {
            for (int i = 0; i < 1000; ++i) {
                clock.Sleep(1ms);
                // Reading the clock between sleeps puts reads among the other threads' writes.
                [[maybe_unused]] const auto now = clock.Now();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Four threads times 1000 sleeps of 1 ms give 4 s on a clock that starts at zero.
    EXPECT_EQ(clock.Now(), 4s);
}

// A pause that can be ended: it runs its whole length unless the end comes, and an end that has
// come already costs no time at all.
TEST(VirtualClock, APauseEndsEarlyOnlyWhenTold) {
    for (std::uint32_t divisor : {0u, 1000u}) {
        SCOPED_TRACE(divisor);
        VirtualClock clock(divisor);
        EXPECT_TRUE(clock.SleepUnless(5s, [](Clock::Duration) { return false; }));
        EXPECT_EQ(clock.Now(), 5s);
        EXPECT_FALSE(clock.SleepUnless(5s, [](Clock::Duration) { return true; }));
        EXPECT_EQ(clock.Now(), 5s);
    }
}

TEST(SteadyClock, APauseEndsWhenItsEndComes) {
    SteadyClock clock;
    std::vector<Clock::Duration> asked;
    EXPECT_FALSE(clock.SleepUnless(10s, [&](Clock::Duration realTime) {
        asked.push_back(realTime);
        return true;
    }));
    // The predicate was asked exactly once, with the full 10 s pause as its argument.
    EXPECT_EQ(asked, std::vector<Clock::Duration>{10s}) << "the whole pause is waited for the end";
    EXPECT_TRUE(clock.SleepUnless(10s, [](Clock::Duration) { return false; }));
}

TEST(SteadyClock, SleepLastsAtLeastItsDuration) {
    SteadyClock clock;
    const Clock::Duration start = clock.Now();
    clock.Sleep(2ms);
    EXPECT_GE(clock.Now() - start, 2ms);
}

}  // namespace
