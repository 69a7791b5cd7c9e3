#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "model/BlockLayout.h"
#include "model/SendData.h"

// Command frames: 0xA2 0xA2 0xA2 0xA3, class, address, slot, block type, channel or code, item,
// link flag, 0, payload length (LE), payload, XOR check of bytes 4 .. last payload byte, 0xAA.
// Every payload is copied from the process-wide device image, so records write their values
// into the image first. Each builder takes the model mutex.

inline constexpr std::uint8_t kFrameSync = 0xA2;
inline constexpr std::uint8_t kFrameStart = 0xA3;
inline constexpr std::uint8_t kFrameEnd = 0xAA;
inline constexpr std::uint8_t kClassWrite = 0xB3;
inline constexpr std::uint8_t kClassRead = 0xB4;
inline constexpr std::uint8_t kFrameAddress = 1;
inline constexpr std::size_t kFrameHeaderSize = 14;
inline constexpr std::size_t kFrameOverhead = 16;  // header, check and end bytes
// Item numbers and the item size are those of the block layouts (model/BlockLayout.h).

// Writes the check byte at length - 2 and the end byte at length - 1 of a complete frame whose
// header and payload are in place. Frames shorter than the overhead are left alone.
void FinishFrame(std::span<std::uint8_t> frame);

// Link flag of an output: 1 when another output shares its link group.
int OutputLinkFlag(int channel);

// One 8-byte item of the live image, slot 0. Block type 7 builds the status poll instead.
SendData BuildItemWrite(int blockType, int channel, int item);
SendData BuildStatusPoll();

// A whole block: microphone or music 112 bytes, output 296, effect 96. The source is the live
// image, or, with fromLiveImage false, the preset store image of the slot (1..20).
SendData BuildBlockWrite(int slot, int blockType, int channel, bool fromLiveImage);

// A block read request. With readIntoLive set and a stored slot the request is unmarked, so the
// reply lands in the live image; otherwise it is marked and a stored slot's reply goes to the store.
SendData BuildBlockRead(int slot, int blockType, int channel, bool readIntoLive);

SendData BuildSystemRead(int code, int slot);
// Payload from the system area; for the slot name, from the name bytes of the slot's image.
SendData BuildSystemWrite(int code, int slot);
