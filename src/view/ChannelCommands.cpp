#include "view/ChannelCommands.h"

#include <mutex>

#include "controls/XPButton.h"
#include "link/ConnectionSession.h"
#include "link/SessionIds.h"
#include "model/CommandFrame.h"
#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/LinkGroupTable.h"
#include "model/ModelMutex.h"
#include "view/ViewIds.h"
#include "view/ZT350View.h"

const int ChannelCommands::kFullFrequencies[kFullBands] = {
    20,  25,   32,   40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,  630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
const int ChannelCommands::kShortFrequencies[kShortResetBands] = {
    31, 63, 125, 200, 300, 500, 1000, 2000, 3000, 5000, 6300, 8000, 10000, 15000, 20000, 24};

namespace {
constexpr int kFirstShortChannel = 6;
constexpr int kMarkedChannel = 1;  // its block ends a linked sequence
}  // namespace

ChannelCommands::ChannelCommands(CZT350View& view) : view_(view) {}

std::vector<int> ChannelCommands::GroupOf(int channel) const {
    std::vector<int> group{channel};
    for (int c = 0; c < kOutputChannels; ++c) {
        if (c != channel && LinkGroups().SameGroup(c, channel)) {
            group.push_back(c);
        }
    }
    return group;
}

void ChannelCommands::Push(SendData packet) {
    ConnectionSession* session = view_.Session();
    if (session == nullptr || !view_.IsConnected() || packet.Empty()) {
        return;
    }
    std::lock_guard lock(session->LinkLock());
    session->Command().Push(std::move(packet));
}

bool ChannelCommands::Linked() const {
    const XPButton* link = view_.Button(kIdLink);
    return link != nullptr && link->isChecked();
}

void ChannelCommands::SendOn(int channel, std::uint8_t on) {
    CKTV_OutData& record = view_.Program().GetOutput(channel);
    record.SetOn(on);
    // Sent here, in the sequence, so the change tracker must not send it again out of order.
    record.TakeBasicPending();
    if (view_.IsConnected()) {
        Push(view_.Program().WriteOutputItem(channel, kItemBasic));
    }
}

ChannelCommands::MutedGroup ChannelCommands::MuteGroup(int channel) {
    MutedGroup muted;
    for (int c : GroupOf(channel)) {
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
    const bool shortSet = channel >= kFirstShortChannel;
    const int bands = shortSet ? kShortResetBands : kFullBands;
    const int* frequencies = shortSet ? kShortFrequencies : kFullFrequencies;
    for (int b = 0; b < bands && b < record.GetBandCount(); ++b) {
        record.GetBand(b).ResetBand(frequencies[b]);
    }
    QueueChannelBlock(channel, false);
}

void ChannelCommands::SendChannelBlock(int channel) {
    if (!view_.IsConnected()) {
        return;
    }
    const std::uint8_t on = view_.Program().GetOutput(channel).GetOn();
    SendOn(channel, 0);
    QueueChannelBlock(channel, false);
    SendOn(channel, on);
}

void ChannelCommands::QueueChannelBlock(int channel, bool showBusy) {
    ConnectionSession* session = view_.Session();
    if (session == nullptr || !view_.IsConnected()) {
        return;
    }
    {
        ModelLock lock(ModelMutex());
        view_.Program().GetOutput(channel).WriteAll(
            TheDeviceImage().Live().subspan(OutputBlockOffset(channel)).first<OutBlock::kSize>());
    }
    SendData block = BuildBlockWrite(0, kBlockOutput, channel, true);
    if (Linked() && channel == kMarkedChannel) {
        // A sequence position other than 0 makes the reply report progress and end the sequence.
        block.m_nProgressIndex = 1;
        block.m_bEndsSequenceA = 1;
        session->SetBusy(true);
        if (showBusy) {
            view_.SetTransferRange(1);
            session->ShowBusy(kBusyView);
        }
    }
    Push(std::move(block));
}
