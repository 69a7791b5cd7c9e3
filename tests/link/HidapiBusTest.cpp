// The real USB bus, touched only in ways that reach no device: the test machines have no unit.
#include "link/HidapiBus.h"

#include <gtest/gtest.h>

#include "link/LinkTestSupport.h"

using namespace link_test;

namespace {

TEST(HidapiBus, WithoutAUnitNothingIsFoundOrOpened) {
    HidapiBus bus;
    EXPECT_TRUE(bus.Enumerate().empty());
    EXPECT_EQ(bus.Open("/dev/hidraw-none"), nullptr);
    EXPECT_EQ(bus.Open(""), nullptr);
}

// Whether udev can be watched depends on the machine; either way watching starts and stops
// cleanly and nothing is reported while no unit comes.
TEST(HidapiBus, WatchingStartsAndStopsCleanly) {
    Notifications notifications;
    {
        HidapiBus bus;
        for (int round = 0; round < 2; ++round) {
            [[maybe_unused]] const bool watching =
                bus.Watch(notifications.Arrival(), notifications.Removal());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            bus.Unwatch();
        }
        [[maybe_unused]] const bool watching = bus.Watch(notifications.Arrival(), notifications.Removal());
    }
    for (const Notifications::Event& event : notifications.Events()) {
        EXPECT_FALSE(event.arrival) << event;
    }
}

}  // namespace
