#pragma once

#include <cstdint>
#include <span>

#include "model/SendData.h"

class FirmwareFile;
class KTVCommand;
struct UpdateState;

// The firmware block senders. Whenever the send queue runs empty during an update, the link worker
// asks for the next packets; each call queues the next step (or steps) of the main unit's update
// (0xB0 enter updater, 0xB1, 0xB2 data blocks, 0xB3 checksum) or of the hand controller's (0xE0,
// 0xE1, 0xE2 data blocks, 0xE3 end), whichever file was loaded.
class BlockSender {
public:
    static constexpr int kEnterUpdater = 0xB0;
    static constexpr int kMainStart = 0xB1;
    static constexpr int kMainData = 0xB2;
    static constexpr int kMainEnd = 0xB3;
    static constexpr int kControllerStart = 0xE0;
    static constexpr int kControllerReady = 0xE1;
    static constexpr int kControllerData = 0xE2;
    static constexpr int kControllerEnd = 0xE3;

    static constexpr std::size_t kStartPayload = 16;     // 0xB0, 0xE0, 0xE1: zeros
    static constexpr std::size_t kMainStartPayload = 4;  // 0xB1: the file's first byte four times
    static constexpr std::uint8_t kFill = 0xFF;          // pads the last data block
    static constexpr std::uint32_t kControllerCounterStep = 44;

    BlockSender(FirmwareFile& file, KTVCommand& command);

    // On the link worker, with the queue empty.
    void QueueNextBlocks();

    // A firmware update packet: a system-block write whose item code is the step, marked with its
    // step code and a progress index.
    static SendData StepPacket(int step, std::span<const std::uint8_t> payload);

private:
    void MainUnitSender(UpdateState& state);
    void ControllerSender(UpdateState& state);
    void Queue(int step, std::span<const std::uint8_t> payload);

    FirmwareFile& file_;
    KTVCommand& command_;
};
