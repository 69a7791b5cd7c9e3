/*
 * Carries out whole-channel operations on the program's output records and the device image, and
 * queues the matching commands when the view has a connection session. The mute calls return the
 * flags they replace, and the matching restore calls write them back, so a bulk change can sit
 * between the two. SendOn writes the on flag, queues the basic item at once and takes the pending
 * change. Together runs a batch through the session, or runs it directly when there is no session.
 */
#include "view/ChannelCommands.h"

#include <span>

#include "controls/XPButton.h"
#include "link/ConnectionSession.h"
#include "model/BlockLayout.h"
#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/LinkedEdits.h"
#include "model/ModelMutex.h"
#include "model/OutputChannels.h"
#include "view/ViewIds.h"
#include "view/ZT350View.h"

namespace {
constexpr int kMarkedChannel = 1;  // its block ends a linked sequence
}  // namespace

ChannelCommands::ChannelCommands(CZT350View& view) : view_(view) {}

// Without a session nothing is queued, so the commands run directly and still change the records.
void ChannelCommands::Together(const std::function<void()>& commands) {
    if (ConnectionSession* session = view_.Session()) {
        session->QueueTogether(commands);
    } else {
        commands();
    }
}

// The link state is read from the button's checked state; a missing button counts as unlinked.
bool ChannelCommands::Linked() const {
    const XPButton* link = view_.Button(kIdLink);
    return link != nullptr && link->isChecked();
}

void ChannelCommands::SendOn(int channel, std::uint8_t on) {
    CKTV_OutData& record = view_.Program().GetOutput(channel);
    record.SetOn(on);
    // Sent here, in the sequence, so the change tracker must not send it again out of order.
    record.TakeBasicPending();
    if (ConnectionSession* session = view_.Session()) {
        session->QueueOutputItem(channel, OutBlock::kBasicItem);
    }
}

// Each on flag is saved before SendOn clears it, so the list, in group order, can be passed to
// RestoreGroup.
ChannelCommands::MutedGroup ChannelCommands::MuteGroup(int channel) {
    MutedGroup muted;
    for (int c : LinkedEdits::Group(channel)) {
        muted.emplace_back(c, view_.Program().GetOutput(c).GetOn());
        SendOn(c, 0);
    }
    return muted;
}

void ChannelCommands::RestoreGroup(const MutedGroup& muted) {
    for (const auto& [c, on] : muted) {
        SendOn(c, on);
    }
}

// The flag is swapped under the model lock, and the command is queued only after the lock is
// released.
std::uint8_t ChannelCommands::MuteMaster() {
    std::uint8_t saved = 0;
    {
        ModelLock lock(ModelMutex());
        std::uint8_t& on = TheDeviceImage().System().master[SystemArea::kMasterOn];
        saved = on;
        on = 0;
    }
    view_.QueueGlobalCommand(kSysMaster, 0);
    return saved;
}

void ChannelCommands::RestoreMaster(std::uint8_t on) {
    {
        ModelLock lock(ModelMutex());
        TheDeviceImage().System().master[SystemArea::kMasterOn] = on;
    }
    view_.QueueGlobalCommand(kSysMaster, 0);
}

void ChannelCommands::ResetChannelEQ(int channel) {
    CKTV_OutData& record = view_.Program().GetOutput(channel);
    const std::span<const int> centres = OutputChannels::ResetCentres(channel);
    // Stops at the shorter of the centre list and the band count, so any bands past the list keep
    // their settings.
    for (int b = 0; b < static_cast<int>(centres.size()) && b < record.GetBandCount(); ++b) {
        record.GetBand(b).ResetBand(centres[static_cast<std::size_t>(b)]);
    }
    QueueChannelBlock(channel, false);
}

void ChannelCommands::SendChannelBlock(int channel) {
    if (!view_.IsConnected()) {
        return;
    }
    // The flag is read before the mute so the last SendOn restores it: a channel that is on goes
    // 0, then the block, then 1.
    const std::uint8_t on = view_.Program().GetOutput(channel).GetOn();
    SendOn(channel, 0);
    QueueChannelBlock(channel, false);
    SendOn(channel, on);
}

void ChannelCommands::QueueChannelBlock(int channel, bool showBusy) {
    if (ConnectionSession* session = view_.Session()) {
        // While linked, channel 1's block ends the sequence.
        session->QueueOutputBlock(channel, Linked() && channel == kMarkedChannel, showBusy);
    }
}
