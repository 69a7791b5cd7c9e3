#pragma once

#include <functional>

#include "view/ChannelCommands.h"

class ChannelLinking;
class CZT350View;

// The EQ panel's changes to a whole link group, each sent unbroken with the group muted around
// it: every band off or on, the group's EQ reset, and the EQ reset of a channel with its pair
// partner. The panel decides and shows; `show` runs at the point where the panel shows the result.
class EqGroupActions {
public:
    EqGroupActions(CZT350View& view, ChannelLinking& linking);

    // The channel's record is already `bypassed` or not; the other channels of its group follow
    // and every channel of the group is sent. The master output is off around it; `show` runs
    // once it is off, before anything is sent.
    void SendGroupBypass(int channel, bool bypassed, const std::function<void()>& show);
    // Every channel of the group reset; `show` runs before the group is un-muted.
    void ResetGroupEQ(int channel, const std::function<void()>& show);
    // The channel and, while it is linked, its pair partner reset; `show` as above.
    void ResetWithPartner(int channel, const std::function<void()>& show);

private:
    CZT350View& view_;
    ChannelLinking& linking_;
    ChannelCommands commands_;
};
