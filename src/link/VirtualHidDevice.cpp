#include "link/VirtualHidDevice.h"

#include <algorithm>

#include "link/VirtualHidOpenSet.h"
#include "link/VirtualHidStream.h"

VirtualHidDevice::VirtualHidDevice(std::shared_ptr<VirtualHidStream> stream,
                                   std::shared_ptr<VirtualHidOpenSet> openSet,
                                   std::chrono::milliseconds answerTimeout)
    : stream_(std::move(stream)), openSet_(std::move(openSet)), answerTimeout_(answerTimeout) {
    id_ = openSet_->Add(stream_);
}

VirtualHidDevice::~VirtualHidDevice() {
    openSet_->Remove(id_);
}

bool VirtualHidDevice::SetOutputReport(HidReportView report) {
    return stream_->Send(virtual_hid::kOutputReport, report,
                         std::chrono::steady_clock::now() + answerTimeout_);
}

bool VirtualHidDevice::GetInputReport(HidReportBuffer report) {
    std::ranges::fill(report, std::uint8_t{0});
    // The format carries no request numbers. An answer that came after its request had timed out
    // is the unit's next input report all the same: it is taken now, before asking again, so no
    // report is lost or taken twice.
    stream_->ReadAvailable();
    std::optional<virtual_hid::Message> answer = NextInputReport();
    if (!answer) {
        const auto deadline = std::chrono::steady_clock::now() + answerTimeout_;
        if (!stream_->Send(virtual_hid::kGetInput, {}, deadline)) {
            return false;
        }
        for (;;) {
            virtual_hid::Message message;
            if (stream_->Receive(message, deadline) != VirtualHidStream::Received::kMessage) {
                return false;
            }
            if (message.type == virtual_hid::kInputReport) {
                answer = std::move(message);
                break;
            }
        }
    }
    if (answer->body.size() != kHidReportSize) {
        return false;
    }
    std::ranges::copy(answer->body, report.begin());
    return true;
}

std::optional<virtual_hid::Message> VirtualHidDevice::NextInputReport() {
    while (std::optional<virtual_hid::Message> message = stream_->Next()) {
        if (message->type == virtual_hid::kInputReport) {
            return message;
        }
    }
    return std::nullopt;
}
