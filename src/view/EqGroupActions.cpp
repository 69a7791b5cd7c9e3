/*
 * Carries out the EQ panel's group-wide edits through ChannelCommands, each inside one Together
 * block that mutes the channel's link group first and restores it last. SendGroupBypass also mutes
 * the master output around the whole block and calls show after that mute but before anything is
 * sent. The two resets call show after the resets and before the group is restored.
 */
#include "view/EqGroupActions.h"

#include "model/KTV_Data.h"
#include "model/LinkedEdits.h"
#include "view/ChannelLinking.h"
#include "view/ZT350View.h"

EqGroupActions::EqGroupActions(CZT350View& view, ChannelLinking& linking)
    : view_(view), linking_(linking), commands_(view) {}

void EqGroupActions::SendGroupBypass(int channel, bool bypassed, const std::function<void()>& show) {
    const std::uint8_t master = commands_.MuteMaster();
    show();
    commands_.Together([&] {
        const ChannelCommands::MutedGroup muted = commands_.MuteGroup(channel);
        for (int c : LinkedEdits::Others(channel)) {
            // Only the group's other records are set here; the caller has already set the
            // channel's own.
            view_.Program().GetOutput(c).SetBypassAll(bypassed);
        }
        for (int c : LinkedEdits::Group(channel)) {
            commands_.SendChannelBlock(c);
        }
        commands_.RestoreGroup(muted);
    });
    // Restored only after Together returns, so the master stays muted for the whole block.
    commands_.RestoreMaster(master);
}

void EqGroupActions::ResetGroupEQ(int channel, const std::function<void()>& show) {
    commands_.Together([&] {
        const ChannelCommands::MutedGroup muted = commands_.MuteGroup(channel);
        for (int c : LinkedEdits::Group(channel)) {
            commands_.ResetChannelEQ(c);
        }
        show();
        commands_.RestoreGroup(muted);
    });
}

void EqGroupActions::ResetWithPartner(int channel, const std::function<void()>& show) {
    commands_.Together([&] {
        const ChannelCommands::MutedGroup muted = commands_.MuteGroup(channel);
        commands_.ResetChannelEQ(channel);
        if (const int partner = linking_.Partner(channel); partner >= 0) {
            commands_.ResetChannelEQ(partner);
        }
        show();
        commands_.RestoreGroup(muted);
    });
}
