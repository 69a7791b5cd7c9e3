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

namespace {
const char* kClosedText = "the unit's socket is closed";
}  // namespace

bool VirtualHidDevice::SetOutputReport(HidReportView report) {
    const bool sent =
        stream_->Send(virtual_hid::kOutputReport, report, std::chrono::steady_clock::now() + answerTimeout_);
    lastError_ = sent ? std::string() : stream_->Closed() ? kClosedText : "the unit's socket takes no more";
    return sent;
}

bool VirtualHidDevice::GetInputReport(HidReportBuffer report) {
    std::ranges::fill(report, std::uint8_t{0});
    // The format carries no request numbers, so a request that timed out may still be answered.
    // That answer is the unit's next input report all the same: it is taken by the next request,
    // which waits for it instead of asking again. Every report is taken once, in order, and the
    // requests do not fall behind the answers. An answer not come after two waits is lost.
    stream_->ReadAvailable();
    std::optional<virtual_hid::Message> answer = NextInputReport();
    if (!answer) {
        const bool asked = !awaitingAnswer_;
        const auto deadline = std::chrono::steady_clock::now() + answerTimeout_;
        if (asked) {
            if (!stream_->Send(virtual_hid::kGetInput, {}, deadline)) {
                lastError_ = stream_->Closed() ? kClosedText : "the unit's socket takes no more";
                return false;
            }
            awaitingAnswer_ = true;
        }
        while (!answer) {
            virtual_hid::Message message;
            if (const auto received = stream_->Receive(message, deadline);
                received != VirtualHidStream::Received::kMessage) {
                awaitingAnswer_ = asked;
                lastError_ = received == VirtualHidStream::Received::kClosed
                                 ? kClosedText
                                 : "the unit on the socket did not answer a request in time";
                return false;
            }
            if (message.type == virtual_hid::kInputReport) {
                answer = std::move(message);
            }
        }
    }
    awaitingAnswer_ = false;
    if (answer->body.size() != kHidReportSize) {
        lastError_ = "the unit on the socket answered with " + std::to_string(answer->body.size()) + " bytes";
        return false;
    }
    lastError_.clear();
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
