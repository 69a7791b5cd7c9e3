/*
 * Builds firmware-update packets and pushes them onto the command queue, one step at a time, as
 * the link worker calls QueueNextBlocks again and again. Each call reads and advances the shared
 * UpdateState under the firmware file's mutex, so a concurrent Load cannot change the bytes in the
 * middle of a step. The numbers in mainState and controllerState let a sequence resume where the
 * previous call left it, and falling through the switch cases lets one call queue several steps.
 * Progress through the data is kept as a byte offset, and the last block is padded with kFill.
 */
#include "firmware/BlockSender.h"

#include <algorithm>
#include <array>
#include <vector>

#include "firmware/FirmwareFile.h"
#include "link/KTVCommand.h"
#include "model/CommandFrame.h"
#include "model/DeviceImage.h"

namespace {
constexpr int kStepProgressIndex = 1;  // any nonzero index: each reply moves the update's bar on
}  // namespace

BlockSender::BlockSender(FirmwareFile& file, KTVCommand& command) : file_(file), command_(command) {}

// Frame layout: three sync bytes, start, write class, address, a zero, the system block, the step
// as item code and three zeros. Then come the payload length low byte first (296 gives 0x28,
// 0x01), the payload, and two trailing bytes before FinishFrame runs over the whole frame.
SendData BlockSender::StepPacket(int step, std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> frame = {kFrameSync,
                                       kFrameSync,
                                       kFrameSync,
                                       kFrameStart,
                                       kClassWrite,
                                       kFrameAddress,
                                       0,
                                       static_cast<std::uint8_t>(kBlockSystem),
                                       static_cast<std::uint8_t>(step),
                                       0,
                                       0,
                                       0,
                                       static_cast<std::uint8_t>(payload.size() & 0xFF),
                                       static_cast<std::uint8_t>(payload.size() >> 8)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.resize(frame.size() + 2);
    FinishFrame(frame);
    SendData packet(std::move(frame));
    packet.m_nStepCode = step;
    packet.m_nProgressIndex = kStepProgressIndex;
    return packet;
}

void BlockSender::Queue(int step, std::span<const std::uint8_t> payload) {
    command_.Push(StepPacket(step, payload));
}

// The first call after a load only clears firstCall and queues nothing. Controller bytes are
// served before main-unit bytes, and once neither has bytes remaining, later calls queue nothing.
void BlockSender::QueueNextBlocks() {
    file_.WithState([this](UpdateState& state) {
        if (state.firstCall) {
            state.firstCall = false;  // the writer pauses and asks again
            return;
        }
        if (state.ControllerRemaining() > 0) {
            ControllerSender(state);
        } else if (state.MainRemaining() > 0) {
            MainUnitSender(state);
        }
    });
}

// The steps run on within one call: the first call queues 0xB0, 0xB1 and the first data block,
// later calls one data block each, and the call with the last block queues 0xB3 as well.
void BlockSender::MainUnitSender(UpdateState& state) {
    const std::array<std::uint8_t, kStartPayload> zeros{};
    switch (state.mainState) {
        case 0:
            Queue(kEnterUpdater, zeros);
            state.mainState = 1;
            [[fallthrough]];
        case 1: {
            std::array<std::uint8_t, kMainStartPayload> first{};
            // Needs at least one byte: the caller only gets here with main-unit bytes remaining.
            std::fill(first.begin(), first.end(), state.mainData.front());
            Queue(kMainStart, first);
            state.mainState = 2;
            [[fallthrough]];
        }
        case 2: {
            const auto from = state.mainData.begin() + static_cast<std::ptrdiff_t>(state.mainSent);
            // The test is strictly greater, so an exact final block still takes the padded path. A
            // 592-byte file queues 0xB0, 0xB1 and 296 bytes on one call, then the last 296 bytes
            // and 0xB3 together on the next.
            if (state.MainRemaining() > FirmwareFile::kMainBlockSize) {
                Queue(kMainData, std::span(from, FirmwareFile::kMainBlockSize));
                state.mainSent += FirmwareFile::kMainBlockSize;
                return;
            }
            std::array<std::uint8_t, FirmwareFile::kMainBlockSize> last;
            last.fill(kFill);
            std::copy(from, state.mainData.end(), last.begin());
            state.mainSent = state.mainData.size();
            Queue(kMainData, last);
            state.mainState = 3;
            [[fallthrough]];
        }
        case 3: {
            const std::array<std::uint8_t, 1> checksum = {state.checksum.value_or(0)};
            Queue(kMainEnd, checksum);
            state.mainState = 4;
            return;
        }
        default:
            return;
    }
}

void BlockSender::ControllerSender(UpdateState& state) {
    const std::array<std::uint8_t, kStartPayload> zeros{};
    switch (state.controllerState) {
        case 0:
            Queue(kControllerStart, zeros);
            Queue(kControllerReady, zeros);
            state.controllerState = 1;
            [[fallthrough]];
        case 1: {
            const auto from =
                state.controllerData.begin() + static_cast<std::ptrdiff_t>(state.controllerSent);
            if (state.ControllerRemaining() > FirmwareFile::kControllerBlockSize) {
                Queue(kControllerData, std::span(from, FirmwareFile::kControllerBlockSize));
                state.controllerSent += FirmwareFile::kControllerBlockSize;
                // Grows by 44 for each full block sent, so after three full blocks it is 132 when
                // the last block is built.
                state.controllerCounter += kControllerCounterStep;
                return;
            }
            if (state.ControllerRemaining() == 0) {
                return;
            }
            // The counter goes first and the bytes over it, so it survives only past a short tail.
            std::array<std::uint8_t, FirmwareFile::kControllerBlockSize> last;
            last.fill(kFill);
            for (std::size_t i = 0; i < 4; ++i) {
                last[i] = static_cast<std::uint8_t>(state.controllerCounter >> (8 * i));
            }
            std::copy(from, state.controllerData.end(), last.begin());
            state.controllerSent = state.controllerData.size();
            Queue(kControllerData, last);
            // While main-unit bytes are still waiting, 0xE3 is left out. State 3 matches no case,
            // and since ControllerRemaining is now zero, later calls go to the main-unit sender.
            if (state.MainRemaining() > 0) {
                state.controllerState = 3;
                return;
            }
            state.controllerState = 2;
            [[fallthrough]];
        }
        case 2: {
            // The byte the main unit's last checksum left; 0 when no main-unit file was read.
            const std::array<std::uint8_t, 1> checksum = {state.checksum.value_or(0)};
            Queue(kControllerEnd, checksum);
            state.controllerState = 4;
            return;
        }
        default:
            return;
    }
}
