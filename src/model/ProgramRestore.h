#pragma once

#include <array>
#include <vector>

#include "model/DataDefine.h"
#include "model/ProgramState.h"
#include "model/SendData.h"

class CKTV_Data;

// A channel that differs in this many items or more is sent as one whole block: a block write
// takes one protocol cycle, the same as a single item, so two or more items are never faster.
inline constexpr int kWholeChannelItems = 2;

// What bringing the record to a state changed, for the caller that sends and repaints.
struct RestoreResult {
    int items = 0;                                 // items left marked for the change tracker
    std::vector<int> wholeChannels;                // channels to send as whole blocks
    std::array<bool, kOutputChannels> channels{};  // channels whose values changed
    bool speakerTypes = false;                     // the speaker-type item must be sent
    bool Changed() const;
};

// Brings the record and the speaker-type table to the target state as edits would, touching only
// what differs: a differing item is marked for the change tracker (nothing is marked while the
// online flag is 0), unless its channel differs in wholeChannelItems items or more; such a
// channel takes the target's values as sent and is left to the caller to send whole. Links are
// not followed: the state holds every channel.
RestoreResult RestoreProgram(CKTV_Data& data, const ProgramState& target,
                             int wholeChannelItems = kWholeChannelItems);

// The packets a restore leaves to its caller, for the send queue: each whole channel's block
// (written into the live image first) and the speaker-type item.
std::vector<SendData> RestorePackets(CKTV_Data& data, const RestoreResult& result);
