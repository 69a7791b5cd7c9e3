#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class CZT350View;

// The whole-channel operations the EQ panel, the EQ reset button and linking share: muting a link
// group around a bulk change, resetting a channel's EQ, and sending a channel as one block. Callers
// that send several commands run them inside Together so the worker sends them unbroken; the
// session queues each command only while connected (the records change regardless).
class ChannelCommands {
public:
    // The on flags of a muted group, to restore afterwards.
    using MutedGroup = std::vector<std::pair<int, std::uint8_t>>;

    explicit ChannelCommands(CZT350View& view);

    // Every channel of the channel's group: on := 0, its basic item sent at once.
    MutedGroup MuteGroup(int channel);
    void RestoreGroup(const MutedGroup& muted);

    // Master output off (command 144) around copies; returns the flag to restore.
    std::uint8_t MuteMaster();
    void RestoreMaster(std::uint8_t on);

    // Every band flat at its reset centre (OutputChannels), 0 dB, bandwidth 0.2; then the block is
    // sent.
    void ResetChannelEQ(int channel);
    // The channel's block sent between a mute and an un-mute of the channel itself.
    void SendChannelBlock(int channel);
    // The record into the live image and its block queued. While the channels are linked, the
    // block of channel 1 ends the sequence: the busy flag is raised (and the transfer window shown
    // when showBusy) until the unit has taken it.
    void QueueChannelBlock(int channel, bool showBusy);

    // The on flag as a command to the unit now, not through the change tracker.
    void SendOn(int channel, std::uint8_t on);

    // Runs `commands` so that everything they queue reaches the unit unbroken.
    void Together(const std::function<void()>& commands);

private:
    bool Linked() const;

    CZT350View& view_;
};
