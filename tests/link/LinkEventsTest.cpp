/*
 * LinkEvents holds three flags, set by Set and cleared only by Reset or ResetAll. Wait reports the
 * strongest flag that is set, End over Upgrade over Normal, without clearing it. It gives nullopt
 * when its timeout passes with no flag set. A Set from another thread wakes a Wait that is already
 * blocked.
 */
#include "link/LinkEvents.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

TEST(LinkEvents, EndBeatsUpgradeBeatsNormal) {
    const struct {
        std::vector<LinkEvent> signalled;
        std::optional<LinkEvent> reported;
    } cases[] = {
        {{}, std::nullopt},
        {{LinkEvent::NormalCycleEvent}, LinkEvent::NormalCycleEvent},
        {{LinkEvent::UpgradeCycleEvent}, LinkEvent::UpgradeCycleEvent},
        {{LinkEvent::NormalCycleEvent, LinkEvent::UpgradeCycleEvent}, LinkEvent::UpgradeCycleEvent},
        {{LinkEvent::NormalCycleEvent, LinkEvent::EndEvent}, LinkEvent::EndEvent},
        {{LinkEvent::UpgradeCycleEvent, LinkEvent::EndEvent}, LinkEvent::EndEvent},
        {{LinkEvent::NormalCycleEvent, LinkEvent::UpgradeCycleEvent, LinkEvent::EndEvent},
         LinkEvent::EndEvent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signalled.size());
        LinkEvents events;
        for (LinkEvent event : c.signalled) {
            events.Set(event);
        }
        // With no flag set, the 1ms timeout runs out and Wait gives nullopt. With several flags
        // set, the strongest one is reported.
        EXPECT_EQ(events.Wait(1ms), c.reported);
    }
}

TEST(LinkEvents, EventsStaySignalledUntilReset) {
    LinkEvents events;
    events.Set(LinkEvent::NormalCycleEvent);
    events.Set(LinkEvent::UpgradeCycleEvent);
    // Wait does not consume the flag, so every pass of this loop still reports the upgrade event.
    for (int cycle = 0; cycle < 3; ++cycle) {
        EXPECT_EQ(events.Wait(1ms), LinkEvent::UpgradeCycleEvent);
    }
    events.Reset(LinkEvent::UpgradeCycleEvent);
    EXPECT_FALSE(events.IsSet(LinkEvent::UpgradeCycleEvent));
    EXPECT_EQ(events.Wait(1ms), LinkEvent::NormalCycleEvent);
    events.Set(LinkEvent::EndEvent);
    // ResetAll clears every flag, the end event included, so the next Wait times out.
    events.ResetAll();
    EXPECT_EQ(events.Wait(1ms), std::nullopt);
    for (LinkEvent event : {LinkEvent::EndEvent, LinkEvent::UpgradeCycleEvent, LinkEvent::NormalCycleEvent}) {
        EXPECT_FALSE(events.IsSet(event));
    }
}

TEST(LinkEvents, ASignalWakesAWaitingWorker) {
    LinkEvents events;
    std::optional<LinkEvent> woken;
    std::thread worker([&] { woken = events.Wait(10s); });
    // The sleep lets the worker block in Wait before the signal arrives, so the Set normally wakes
    // a thread that is already waiting.
    std::this_thread::sleep_for(20ms);
    events.Set(LinkEvent::EndEvent);
    worker.join();
    EXPECT_EQ(woken, LinkEvent::EndEvent);
}

}  // namespace
