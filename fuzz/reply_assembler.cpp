// Arbitrary bytes from the unit, in chunks of arbitrary size, through the reply assembler and on
// into the device image, with packets of every kind at the head of the queue.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>

#include "link/HidReport.h"
#include "link/KTVCommand.h"
#include "model/CommandFrame.h"
#include "model/DataDefine.h"
#include "model/DeviceImage.h"
#include "model/MessageSink.h"

namespace {

class CountingSink final : public MessageSink {
public:
    void Post(PostedEvent event) override { total += event.index() + 1; }
    std::uintptr_t total = 0;
};

constexpr int kStepCodes[] = {0, 0xB0, 0xB1, 0xB2, 0xB3, 0xE0, 0xE1, 0xE2, 0xE3, 0x55};

SendData Packet(FuzzedDataProvider& input) {
    SendData packet = BuildSystemRead(kSysMaster, 0);
    packet.m_nProgressIndex = input.ConsumeIntegralInRange(0, 3);
    packet.m_bEndsSequenceA = input.ConsumeBool();
    packet.m_bEndsSequenceB = input.ConsumeBool();
    packet.m_bEndsOnAnyReply = input.ConsumeBool();
    packet.m_nStepCode = input.PickValueInArray(kStepCodes);
    packet.m_nPosition = input.ConsumeIntegralInRange(0, packet.Length());
    return packet;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CountingSink sink;
    TheDeviceImage().InitImage();
    TheDeviceImage().SetMessageSink(&sink);

    FuzzedDataProvider input(data, size);
    g_nLanguage = input.ConsumeBool() ? kLangChinese : kLangEnglish;
    KTVCommand command(&sink);
    command.Flags().deviceOpen = true;
    command.Flags().mainUnitLoaded = input.ConsumeBool();

    int dispatched = 0;
    while (input.remaining_bytes() > 0) {
        if (command.Count() < 2) {
            command.Push(Packet(input));
        }
        const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(0, 2 * kHidReportDataSize);
        const std::vector<std::uint8_t> chunk = input.ConsumeBytes<std::uint8_t>(length);
        if (chunk.size() <= kHidReportDataSize && input.ConsumeBool()) {
            HidReport report{};
            std::copy(chunk.begin(), chunk.end(), report.begin() + 1);
            dispatched += command.FeedInputReport(report) ? 1 : 0;
        } else {
            dispatched += command.FeedBytes(chunk) ? 1 : 0;
        }
    }
    // What the assembler did must be used, or the optimiser may drop it.
    if (dispatched < 0 || (sink.total == 1 && command.Count() > 2)) {
        std::abort();
    }
    return 0;
}
