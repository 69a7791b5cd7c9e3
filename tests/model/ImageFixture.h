#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <tuple>
#include <vector>

#include "model/DataDefine.h"
#include "model/DeviceImage.h"
#include "model/MessageSink.h"

// Records every posted event.
class RecordingSink : public MessageSink {
public:
    void Post(PostedEvent event) override { messages.push_back(event); }
    std::vector<PostedEvent> messages;
};

// Fresh process-wide state for every test: defaults of the image and the model globals, a sink
// that records what the image posts.
class ImageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelGlobals();
        TheDeviceImage().InitImage();
        TheDeviceImage().SetMessageSink(&sink);
    }
    void TearDown() override {
        TheDeviceImage().SetMessageSink(nullptr);
        ResetModelGlobals();
        TheDeviceImage().InitImage();
    }

    // A data reply as the assembler hands it over: from the start byte 0xA3 up to the end byte.
    static std::vector<std::uint8_t> Reply(int slot, int blockType, int channel, int marker,
                                           const std::vector<std::uint8_t>& payload) {
        std::vector<std::uint8_t> frame(11 + payload.size() + 2, 0);
        frame[0] = 0xA3;
        frame[1] = 102;  // data
        frame[2] = 1;
        frame[3] = static_cast<std::uint8_t>(slot);
        frame[4] = static_cast<std::uint8_t>(blockType);
        frame[5] = static_cast<std::uint8_t>(channel);
        frame[6] = static_cast<std::uint8_t>(marker);
        frame[9] = static_cast<std::uint8_t>(payload.size() & 0xFF);
        frame[10] = static_cast<std::uint8_t>(payload.size() >> 8);
        std::copy(payload.begin(), payload.end(), frame.begin() + 11);
        std::uint8_t check = 0;
        for (std::size_t i = 1; i < 11 + payload.size(); ++i) {
            check ^= frame[i];
        }
        frame[11 + payload.size()] = check;
        frame[12 + payload.size()] = 0xAA;
        return frame;
    }

    RecordingSink sink;
};
