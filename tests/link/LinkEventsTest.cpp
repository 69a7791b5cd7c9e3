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
        {{LinkEvent::NormalCycle}, LinkEvent::NormalCycle},
        {{LinkEvent::UpgradeCycle}, LinkEvent::UpgradeCycle},
        {{LinkEvent::NormalCycle, LinkEvent::UpgradeCycle}, LinkEvent::UpgradeCycle},
        {{LinkEvent::NormalCycle, LinkEvent::End}, LinkEvent::End},
        {{LinkEvent::UpgradeCycle, LinkEvent::End}, LinkEvent::End},
        {{LinkEvent::NormalCycle, LinkEvent::UpgradeCycle, LinkEvent::End}, LinkEvent::End},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signalled.size());
        LinkEvents events;
        for (LinkEvent event : c.signalled) {
            events.Set(event);
        }
        EXPECT_EQ(events.Wait(1ms), c.reported);
    }
}

TEST(LinkEvents, EventsStaySignalledUntilReset) {
    LinkEvents events;
    events.Set(LinkEvent::NormalCycle);
    events.Set(LinkEvent::UpgradeCycle);
    for (int cycle = 0; cycle < 3; ++cycle) {
        EXPECT_EQ(events.Wait(1ms), LinkEvent::UpgradeCycle);
    }
    events.Reset(LinkEvent::UpgradeCycle);
    EXPECT_FALSE(events.IsSet(LinkEvent::UpgradeCycle));
    EXPECT_EQ(events.Wait(1ms), LinkEvent::NormalCycle);
    events.Set(LinkEvent::End);
    events.ResetAll();
    EXPECT_EQ(events.Wait(1ms), std::nullopt);
    for (LinkEvent event : {LinkEvent::End, LinkEvent::UpgradeCycle, LinkEvent::NormalCycle}) {
        EXPECT_FALSE(events.IsSet(event));
    }
}

TEST(LinkEvents, ASignalWakesAWaitingWorker) {
    LinkEvents events;
    std::optional<LinkEvent> woken;
    std::thread worker([&] { woken = events.Wait(10s); });
    std::this_thread::sleep_for(20ms);
    events.Set(LinkEvent::End);
    worker.join();
    EXPECT_EQ(woken, LinkEvent::End);
}

}  // namespace
